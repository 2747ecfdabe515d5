#include "designer/designer.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <map>

#include "designer/address_dialog.h"
#include "designer/cable_dialogs.h"
#include "designer/design_export.h"
#include "designer/design_rules.h"
#include "designer/device_interfaces.h"
#include "platform/file_set.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/error_boundary.h"
#include "simulation/save_path.h"
#include "simulation/simulation.h"
#include "store/config_text.h"

namespace trallis::designer {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kDesignFilter = "netmap(*.dgm)|*.dgm";
constexpr std::string_view kNoFreeInterfaces = "There are no free interfaces for this device";
constexpr std::string_view kActionFailed = "The designer could not complete this action: ";

// What a path that is neither a file nor a folder names.
std::string special_file_kind(std::filesystem::file_type type) {
    switch (type) {
        case fs::file_type::fifo: return "a FIFO";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::character: return "a character device";
        case fs::file_type::block: return "a block device";
        default: return "something the designer cannot read";
    }
}

}  // namespace

// Every entry point runs inside the error boundary: a failure of the
// database or of a file is a message, and the design is redrawn from the
// tables, which the failed step's transaction left as they were. True when
// the action completed.
template <typename F>
bool Designer::guarded(F&& action, bool redraw) {
    const ActionResult result = run_guarded(sim_, "Network Designer", [&]() -> ActionResult {
        // Any other failure of a step ends that step too, not the program:
        // the design stays open with the tables as the step's transaction
        // left them.
        try {
            action();
        } catch (const DatabaseError&) {
            throw;
        } catch (const std::filesystem::filesystem_error&) {
            throw;
        } catch (const std::ios_base::failure&) {
            throw;
        } catch (const std::exception& e) {
            return {std::string(kActionFailed) + e.what(), e.what()};
        }
        return {};
    });
    if (!result.refused()) return true;
    prompts_.message(std::string(kActionFailed) + result.reason, "", Icon::critical);
    // A redraw that fails as well leaves the canvas as the failed step left it.
    if (redraw) (void)run_guarded(sim_, "Network Designer", [&] { repaint(); });
    return false;
}

ActionBoundary Designer::boundary() {
    // A dialog's action changes the canvas only once its tables are written;
    // the action that opened the dialog redraws when it closes (a new device
    // is not in the tables whole while its address dialog is open).
    return [this](const std::function<void()>& action) { return guarded(action, false); };
}

Designer::Designer(Simulation& sim, Prompts& prompts, DialogHost& dialogs)
    : sim_(sim), prompts_(prompts), dialogs_(dialogs) {
    guarded([&] {
        Transaction t(sim_.db);
        pgmexit();
        sim_.db.run("DELETE FROM switch_macaddr");
        t.commit();
    });
    reset_state();
}

void Designer::reset_state() {
    canvas_ = Canvas{};
    positions_.clear();
    router_count_ = switch_count_ = pc_count_ = 0;
    network_designed_ = description_edited_ = false;
    description_ = std::string(kDescriptionPlaceholder);
    snapshot_.reset();
    cable_drawing_ = moving_device_ = move_armed_ = false;
    pointer_ = Pointer::normal;
}

void Designer::pgmexit() {
    sim_.db.run("DELETE FROM hostnames");
    sim_.db.run("DELETE FROM IP_Info");
}

std::string Designer::user_folder() const { return (sim_.program_folder / "user").string(); }

FileChoice Designer::design_save_choice() const {
    return {"Save Network As", std::string(kDesignFilter), user_folder(), true, "dgm"};
}

int Designer::device_at(double x, double y, const std::string& skip_host) const {
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        const PositionRow& r = positions_[i];
        if (!skip_host.empty() && iequals(r.host, skip_host)) continue;
        if (on_icon(r.x, r.y, x, y)) return static_cast<int>(i);
    }
    return -1;
}

int Designer::row_of_host(const std::string& host) const {
    for (std::size_t i = 0; i < positions_.size(); ++i)
        if (iequals(positions_[i].host, host)) return static_cast<int>(i);
    return -1;
}

// ---- drops -------------------------------------------------------------------

void Designer::drop(const std::string& palette_text, double x, double y) {
    // A device released beyond the canvas (over the frame or the palette)
    // stays where it was.
    if (!on_canvas(x, y)) {
        drop_outside();
        return;
    }
    guarded([&] {
        const bool connector = connector_of(palette_text).has_value();
        // A device stands where its whole icon and its name are on the
        // canvas, and never nearer to another device than the spacing on
        // both axes: near an edge many drop points give one place, and that
        // place is what is held against the others. With a device model
        // selected in the palette the moved device's own old place counts
        // as well, so a move shorter than the spacing stays where it was.
        const Place at = device_place(x, y, moving_device_ ? sel_hostname_ : std::string());
        const bool model_selected = !palette_text.empty() && !connector;
        if ((model_selected && crowded(at)) || (moving_device_ && crowded(at, sel_device_index_))) {
            pointer_ = Pointer::normal;
            moving_device_ = false;
            return;
        }
        if (moving_device_) {
            move_device(at.x, at.y);
        } else if (connector) {
            start_cable(palette_text, x, y);
        } else if (is_device_model(sim_.db, palette_text)) {
            new_device(palette_text, x, y);
        }
    });
}

bool Designer::crowded(const Place& at, int skip_row) const {
    for (std::size_t i = 0; i < positions_.size(); ++i)
        if (static_cast<int>(i) != skip_row &&
            too_near(at.x, at.y, positions_[i].x, positions_[i].y))
            return true;
    return false;
}

void Designer::drop_outside() {
    moving_device_ = move_armed_ = false;
    pointer_ = Pointer::normal;
    prompts_.message("you are trying to draw beyond design area", "", Icon::none);
}

// ---- placing devices ---------------------------------------------------------

std::string Designer::accepted_host_name(const std::string& answer) {
    std::string name = answer;
    if (answer.find(' ') != std::string::npos) {
        // "Core 1" gives Core1; only the first two pieces count.
        const auto pieces = split(answer, ' ');
        name = trim(pieces[0]) + trim(pieces[1]);
    }
    if (name.empty()) return {};
    for (const DbRow& r : sim_.db.query("SELECT hostname FROM hostnames")) {
        if (iequals(r.text(0), name)) {
            prompts_.message("This hostname already used, Please choose another name", "",
                             Icon::critical);
            return {};
        }
    }
    // Host names become device names of the exported network and its
    // configuration text: they follow the simulator's host-name rule.
    if (!host_name_allowed(sim_, name)) {
        prompts_.message("A hostname may hold only letters and digits, at most 10 of them", "",
                         Icon::critical);
        return {};
    }
    return name;
}

void Designer::new_device(const std::string& model, double x, double y) {
    const PaletteKind kind = kind_of_model(sim_.db, model);
    int& counter = kind == PaletteKind::router ? router_count_
                   : kind == PaletteKind::sw   ? switch_count_
                                              : pc_count_;
    // A design file holds no larger number: the window never makes one.
    if (counter >= kCounterLimit) {
        prompts_.message(std::string("No more ") +
                             (kind == PaletteKind::router ? "routers"
                              : kind == PaletteKind::sw   ? "switches"
                                                          : "PCs") +
                             " can be named in this design: the numbering stops at " +
                             std::to_string(kCounterLimit),
                         "", Icon::critical);
        return;
    }
    const int before = counter;
    try {
        place_device(model, kind, ++counter, x, y);
    } catch (...) {
        // A placement that fails creates nothing, so it uses up no number:
        // the next proposal offers the same name again.
        counter = before;
        throw;
    }
}

void Designer::place_device(const std::string& model, PaletteKind kind, int& counter, double x,
                            double y) {
    const std::string proposal = std::string(host_prefix(kind)) + std::to_string(counter);
    // Only these models give their number back when no device comes of the drop.
    const auto give_number_back = [&] {
        if (is_j_series(sim_.db, model) || kind == PaletteKind::pc) --counter;
    };
    const std::string answer =
        prompts_.input("Enter the HostName:", "HostName", proposal).value_or("");
    if (!answer.empty()) network_designed_ = true;
    sel_hostname_ = accepted_host_name(answer);
    pointer_ = Pointer::normal;
    move_armed_ = false;
    if (sel_hostname_.empty()) {
        give_number_back();
        return;
    }
    auto model_row = sim_.db.query_one(
        "SELECT device_id, device_model FROM Device_Models WHERE device_model = ? COLLATE BINARY "
        "ORDER BY rowid LIMIT 1",
        model);
    if (!model_row) {
        prompts_.message("The model " + model + " has no reference data", "", Icon::critical);
        --counter;  // nothing was placed
        return;
    }
    // The name may reach further right than the icon: the device comes in
    // far enough for both, which may bring it too near another.
    const Place at = device_place(x, y, sel_hostname_);
    if (crowded(at)) {
        prompts_.message("There is no room for " + sel_hostname_ + " here", "", Icon::critical);
        give_number_back();
        return;
    }
    Transaction t(sim_.db);
    sel_model_ = model_row->text(1);
    sim_.db.run("INSERT INTO hostnames (hostname, devtempid) VALUES (?, ?)", sel_hostname_,
                model_row->integer(0));
    build_device_interfaces(sim_.db, dialogs_, sim_.random, sel_hostname_, model);
    AddressDialog dialog(sim_.db, prompts_, boundary(), sel_hostname_);
    dialogs_.assign_addresses(dialog);
    const PositionRow row{whole(at.x), whole(at.y), model, sel_hostname_};
    sim_.db.run("UPDATE hostnames SET xpos = ?, ypos = ? WHERE hostname = ?", row.x, row.y,
                row.host);
    // Labels already drawn move clear of the new icon and name.
    repaint();
    t.commit();
    positions_.push_back(row);
}

// ---- presses -----------------------------------------------------------------

bool Designer::press(MouseButton button, double x, double y) {
    bool open_menu = false;
    guarded([&] {
        press_x_ = whole(x);
        press_y_ = whole(y);
        move_armed_ = false;
        if (button == MouseButton::left) {
            if (cable_drawing_) {
                pick_far_end(x, y);
                return;
            }
            const int row = device_at(x, y);
            if (row < 0) return;
            drag_model_ = positions_[row].model;
            sel_hostname_ = positions_[row].host;
            sel_device_index_ = row;
            move_armed_ = true;
            if (kind_of_model(sim_.db, drag_model_) != PaletteKind::sw) pointer_ = Pointer::device;
        } else if (button == MouseButton::right && !cable_drawing_) {
            const int row = device_at(press_x_, press_y_);
            if (row < 0) return;
            sel_device_index_ = row;
            drag_model_ = sel_model_ = positions_[row].model;
            sel_hostname_ = positions_[row].host;
            open_menu = true;
        }
    });
    return open_menu;
}

bool Designer::mouse_move(bool left_held, double x, double y) {
    pointer_ = Pointer::normal;
    if (left_held && move_armed_) {
        moving_device_ = true;
        pointer_ = Pointer::device;
        return true;
    }
    if (cable_drawing_ && !canvas_.lines.empty()) {
        for (const PositionRow& r : positions_)
            if (on_icon(r.x, r.y, x, y)) pointer_ = Pointer::cross;
        canvas_.lines.back().x2 = whole(x);
        canvas_.lines.back().y2 = whole(y);
    }
    return false;
}

void Designer::release() { pointer_ = Pointer::normal; }

// ---- cabling -----------------------------------------------------------------

std::vector<std::string> Designer::free_interfaces(const std::string& host) {
    std::vector<std::string> names;
    for (const DbRow& r : sim_.db.query(
             "SELECT mediatype FROM IP_Info WHERE hostname = ? AND connected = 0 AND "
             "media_cat = ? AND todevice <> 'NA' ORDER BY rowid",
             host, cable_category_))
        names.push_back(r.text(0));
    return names;
}

void Designer::start_cable(const std::string& connector, double x, double y) {
    // A connector dropped while a cable is being drawn starts nothing: the
    // cable being drawn has no interface rows yet.
    if (cable_drawing_) return;
    pointer_ = Pointer::normal;
    const int row = device_at(x, y);
    if (row < 0) return;
    const Connector c = *connector_of(connector);
    cable_category_ = std::string(c.category);
    cable_from_host_ = cable_to_host_ = positions_[row].host;
    auto names = free_interfaces(cable_from_host_);
    if (names.empty()) {
        prompts_.message(std::string(kNoFreeInterfaces), "", Icon::critical);
        return;
    }
    InterfacePicker picker(prompts_, std::move(names));
    dialogs_.pick_interface(picker);
    if (!picker.chosen()) return;
    cable_from_if_ = *picker.chosen();
    const PositionRow& dev = positions_[row];
    canvas_.lines.push_back({whole(x), whole(y), dev.x + 35, dev.y + 20, c.colour, c.width});
    cable_drawing_ = true;
}

bool Designer::improper_selection() {
    const Answer a = prompts_.ask(
        "Please select the appropriate place to make the Connection.\r\n"
        "Click on Cancel to cancel this connection",
        "Improper Selection", Icon::none, Buttons::ok_cancel);
    if (a != Answer::cancel) return false;
    give_up_cable();
    return true;
}

void Designer::give_up_cable() {
    if (!cable_drawing_) return;
    cable_drawing_ = false;
    if (!canvas_.lines.empty()) canvas_.lines.pop_back();
}

void Designer::pick_far_end(double x, double y) {
    const int far = device_at(x, y, cable_from_host_);
    if (far >= 0) {
        cable_to_host_ = positions_[far].host;
        auto names = free_interfaces(cable_to_host_);
        if (!names.empty()) {
            cable_drawing_ = false;
            InterfacePicker picker(prompts_, std::move(names));
            dialogs_.pick_interface(picker);
            if (!picker.chosen()) {
                cable_drawing_ = true;  // the line keeps following the pointer
                return;
            }
            pointer_ = Pointer::normal;
            finish_cable(*picker.chosen());
            return;
        }
        prompts_.message(std::string(kNoFreeInterfaces), "", Icon::critical);
    }
    pointer_ = Pointer::normal;
    improper_selection();
}

// The two rows and both labels are written together; a cable whose rows
// cannot be written is given up, so no line stands without its rows.
void Designer::finish_cable(const std::string& far_if) {
    const int cable = cable_count();
    CableLine& line = canvas_.lines.back();
    line.x2 = press_x_;
    line.y2 = press_y_;
    try {
        Transaction t(sim_.db);
        // A label position of 0 across means no label: each end gets one,
        // placed by the drawing below.
        const char* sql =
            "UPDATE IP_Info SET todevice = ?, tointerface = ?, lineno = ?, connected = 1, "
            "label_x = 1, label_y = 0 WHERE hostname = ? AND mediatype = ?";
        sim_.db.run(sql, cable_from_host_, cable_from_if_, cable, cable_to_host_, far_if);
        sim_.db.run(sql, cable_to_host_, far_if, cable, cable_from_host_, cable_from_if_);
        repaint();
        t.commit();
    } catch (...) {
        canvas_.lines.pop_back();
        throw;
    }
}

std::vector<Point> Designer::label_places(int cable, const std::string& host) {
    std::vector<Point> places;
    auto place = [&](const std::string& h) -> std::string {
        auto r = sim_.db.query_one(
            "SELECT label_x, label_y, todevice FROM IP_Info WHERE lineno = ? AND hostname = ?",
            cable, h);
        if (!r) return {};
        places.push_back({static_cast<int>(r->integer(0)), static_cast<int>(r->integer(1))});
        return r->text(2);
    };
    const std::string far = place(host);
    if (!far.empty()) place(far);
    return places;
}

void Designer::erase_labels(const std::vector<Point>& places) {
    for (const Point& p : places)
        std::erase_if(canvas_.labels,
                      [&](const CanvasLabel& l) { return l.x == p.x && l.y == p.y; });
}

// ---- moves -------------------------------------------------------------------

void Designer::move_device(double x, double y) {
    moving_device_ = move_armed_ = false;
    pointer_ = Pointer::normal;
    // The lines live only here: a move that fails puts them back, as its
    // transaction puts the tables back.
    const std::vector<CableLine> before = canvas_.lines;
    try {
        move_device_ends(x, y);
    } catch (...) {
        canvas_.lines = before;
        throw;
    }
}

void Designer::move_device_ends(double x, double y) {
    assert(sel_device_index_ >= 0 && sel_device_index_ < static_cast<int>(positions_.size()));
    const PositionRow old = positions_[sel_device_index_];
    const int nx = whole(x), ny = whole(y);
    Transaction t(sim_.db);
    // Only the cables of the moved device: an end of another device's cable
    // that happens to lie under its icon stays where it is.
    for (const DbRow& r :
         sim_.db.query("SELECT lineno FROM IP_Info WHERE hostname = ? AND lineno > 0", old.host)) {
        const int cable = static_cast<int>(r.integer(0));
        if (cable < 1 || cable > cable_count()) continue;
        CableLine& line = canvas_.lines[cable - 1];
        follow_icon(old.x, old.y, x, y, line.x1, line.y1, line.x2, line.y2);
    }
    sim_.db.run("UPDATE hostnames SET xpos = ?, ypos = ? WHERE hostname = ?", nx, ny,
                sel_hostname_);
    // The redraw places the labels anew; they are part of the move.
    repaint();
    t.commit();
    positions_[sel_device_index_] = {nx, ny, drag_model_, sel_hostname_};
}

// ---- drawing -----------------------------------------------------------------

void Designer::repaint() {
    canvas_.devices.clear();
    canvas_.labels.clear();
    for (const DbRow& r : sim_.db.query(
             "SELECT devicetemplate.device, hostnames.hostname, hostnames.xpos, hostnames.ypos "
             "FROM devicetemplate INNER JOIN hostnames ON devicetemplate.Sno = hostnames.devtempid "
             "ORDER BY hostnames.host_id")) {
        const PaletteKind kind = kind_of_model(sim_.db, r.text(0));
        if (kind != PaletteKind::router && kind != PaletteKind::pc && kind != PaletteKind::sw)
            continue;
        canvas_.devices.push_back({static_cast<int>(r.integer(2)), static_cast<int>(r.integer(3)),
                                   r.text(0), r.text(1), kind});
    }
    fit_names(canvas_.devices);
    place_labels();
}

// Every label is placed anew at each drawing, so that none stands on an
// icon, a name or another label whatever moved since; the tables keep the
// places, as a design file does.
void Designer::place_labels() {
    struct Stored {
        std::int64_t rowid;
        int x, y;
    };
    std::vector<LabelEnd> ends;
    std::vector<Stored> stored;
    for (const DbRow& r : sim_.db.query(
             "SELECT lineno, hostname, mediatype, rowid, label_x, label_y FROM IP_Info "
             "WHERE connected <> 0 AND label_x <> 0 AND lineno > 0 ORDER BY lineno, rowid")) {
        ends.push_back({static_cast<int>(r.integer(0)), r.text(1), r.text(2)});
        stored.push_back(
            {r.integer(3), static_cast<int>(r.integer(4)), static_cast<int>(r.integer(5))});
    }
    canvas_.labels = lay_out_labels(canvas_, ends);
    if (canvas_.labels.size() != ends.size()) return;  // an end without its line or device
    Transaction t(sim_.db);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const CanvasLabel& l = canvas_.labels[i];
        if (l.x != stored[i].x || l.y != stored[i].y)
            sim_.db.run("UPDATE IP_Info SET label_x = ?, label_y = ? WHERE rowid = ?", l.x, l.y,
                        stored[i].rowid);
    }
    t.commit();
}

// ---- properties and addresses --------------------------------------------------

void Designer::configure_device() {
    guarded([&] {
        AddressDialog dialog(sim_.db, prompts_, boundary(), sel_hostname_);
        dialogs_.assign_addresses(dialog);
        sel_model_.clear();
    });
}

void Designer::device_properties_menu() {
    guarded([&] {
        for (const PositionRow& r : positions_) {
            if (!on_icon(r.x, r.y, press_x_, press_y_)) continue;
            sel_model_ = r.model;
            dialogs_.show_properties(device_properties(sim_.db, sel_hostname_, sel_model_));
        }
    });
}

void Designer::double_click() {
    if (cable_drawing_) return;
    device_properties_menu();
}

// ---- removal -----------------------------------------------------------------

// Frees an interface row of a removed cable.
void Designer::free_interface(const std::string& host, const std::string& iface) {
    sim_.db.run("UPDATE IP_Info SET connected = 0, todevice = 'UA', tointerface = 'UA', "
                "lineno = 0, label_x = 0, label_y = 0 WHERE hostname = ? AND mediatype = ?",
                host, iface);
}

// The cables above a removed one move down one number in the tables.
void Designer::renumber_cables_above(int cable) {
    sim_.db.run("UPDATE IP_Info SET lineno = lineno - 1 WHERE lineno > ?", cable);
}

// Takes line `cable` off the canvas; the lines above it move down one number.
void Designer::drop_line(int cable) {
    if (cable >= 1 && cable <= cable_count()) canvas_.lines.erase(canvas_.lines.begin() + cable - 1);
}

// The tables first, the canvas once they are written: a failure on the way
// leaves both as they were.
void Designer::remove_cable(const std::string& host, const std::string& iface) {
    auto row = sim_.db.query_one(
        "SELECT todevice, tointerface, lineno FROM IP_Info WHERE hostname = ? AND mediatype = ?",
        host, iface);
    if (!row) return;
    const int cable = static_cast<int>(row->integer(2));
    const std::vector<Point> labels = label_places(cable, host);
    Transaction t(sim_.db);
    free_interface(host, iface);
    free_interface(row->text(0), row->text(1));
    if (cable > 0) renumber_cables_above(cable);
    t.commit();
    erase_labels(labels);
    if (cable > 0) drop_line(cable);
}

void Designer::remove_connection() {
    guarded([&] {
        std::vector<std::string> names;
        for (const DbRow& r : sim_.db.query(
                 "SELECT mediatype FROM IP_Info WHERE hostname = ? AND connected <> 0 ORDER BY rowid",
                 sel_hostname_))
            names.push_back(r.text(0));
        const std::string host = sel_hostname_;
        RemoveConnectionDialog dialog(prompts_, boundary(), std::move(names),
                                      [&](const std::string& iface) { remove_cable(host, iface); });
        dialogs_.remove_connections(dialog);
        repaint();
    });
}

void Designer::do_remove_device() {
    const std::string host = sel_hostname_;
    // The canvas follows once the tables are written, cable by cable in the
    // order the tables lost them.
    std::vector<Point> labels;
    std::vector<int> dropped;
    Transaction t(sim_.db);
    while (auto r = sim_.db.query_one(
               "SELECT lineno, todevice, tointerface FROM IP_Info WHERE hostname = ? AND "
               "connected <> 0 AND lineno <> 0 ORDER BY lineno LIMIT 1",
               host)) {
        const int cable = static_cast<int>(r->integer(0));
        const auto places = label_places(cable, host);
        labels.insert(labels.end(), places.begin(), places.end());
        free_interface(r->text(1), r->text(2));
        sim_.db.run("DELETE FROM IP_Info WHERE hostname = ? AND lineno = ?", host, cable);
        renumber_cables_above(cable);
        dropped.push_back(cable);
    }
    sim_.db.run("DELETE FROM IP_Info WHERE hostname = ?", host);
    sim_.db.run("DELETE FROM hostnames WHERE hostname = ?", host);
    // A removed switch takes its MAC address with it: a stale address could
    // still win a spanning-tree election in the exported network.
    sim_.db.run("DELETE FROM switch_macaddr WHERE dev_name = ?", host);
    t.commit();
    erase_labels(labels);
    for (int cable : dropped) drop_line(cable);
    if (sel_device_index_ >= 0 && sel_device_index_ < static_cast<int>(positions_.size()))
        positions_.erase(positions_.begin() + sel_device_index_);
    prompts_.message("The device and all its connections have been removed successfully",
                     "Device Removal Success", Icon::none);
    if (!sim_.db.query_one("SELECT hostname FROM hostnames")) {
        network_designed_ = false;
        router_count_ = switch_count_ = pc_count_ = 0;
    }
}

void Designer::remove_device() {
    guarded([&] {
        if (prompts_.ask("Are you sure you want to remove the Device", "Confirm Remove Device",
                         Icon::question, Buttons::yes_no) == Answer::yes)
            do_remove_device();
        repaint();
    });
}

void Designer::click_description() {
    if (description_edited_) return;
    description_.clear();
    description_edited_ = true;
}

// ---- design files --------------------------------------------------------------

DesignFile Designer::current_design() {
    DesignFile d;
    std::map<std::string, std::size_t> index;
    for (const DbRow& r : sim_.db.query(
             "SELECT devicetemplate.device, hostnames.hostname, hostnames.xpos, hostnames.ypos "
             "FROM devicetemplate INNER JOIN hostnames ON devicetemplate.Sno = hostnames.devtempid "
             "ORDER BY hostnames.host_id")) {
        index[to_lower(r.text(1))] = d.devices.size();
        d.devices.push_back({r.text(0), r.text(1), static_cast<int>(r.integer(2)),
                             static_cast<int>(r.integer(3)), {}});
    }
    for (const DbRow& r : sim_.db.query(
             "SELECT mediatype, ipadd, maskadd, connected, todevice, tointerface, lineno, "
             "media_cat, label_x, label_y, Srno, hostname FROM IP_Info ORDER BY rowid")) {
        auto it = index.find(to_lower(r.text(11)));
        if (it == index.end()) continue;
        DesignInterface i;
        i.name = r.text(0);
        i.address = r.text(1).empty() ? "UA" : r.text(1);
        i.mask = r.text(2).empty() ? "UA" : r.text(2);
        i.connected = r.flag(3);
        i.far_host = r.text(4);
        i.far_interface = r.text(5);
        i.cable = static_cast<int>(r.integer(6));
        i.category = r.text(7);
        i.label_x = static_cast<int>(r.integer(8));
        i.label_y = static_cast<int>(r.integer(9));
        i.srno = static_cast<int>(r.integer(10));
        d.devices[it->second].interfaces.push_back(std::move(i));
    }
    d.counters = std::array<int, 3>{router_count_, switch_count_, pc_count_};
    d.description = description_;
    for (const CableLine& l : canvas_.lines) d.cables.push_back({l.x1, l.x2, l.y1, l.y2, l.colour});
    return d;
}

void Designer::take_snapshot() { snapshot_ = design_file_lines(current_design()); }

bool Designer::network_saved() {
    return snapshot_ && *snapshot_ == design_file_lines(current_design());
}

bool Designer::write_design(const std::string& path) {
    // Journaled, so that a save cut off in any folder is finished at the next start.
    std::error_code why;
    fs::path failed_at;
    if (!save_journaled(path, crlf_lines(design_file_lines(current_design())), sim_.journal_folder,
                        &why, &failed_at)) {
        prompts_.message("The design could not be saved to " + path + ": " +
                             failure_words(failed_at, sim_.journal_folder, why),
                         "", Icon::critical);
        return false;
    }
    design_path_ = path;
    take_snapshot();
    return true;
}

void Designer::save_design() {
    guarded([&] {
        give_up_cable();
        // A design file names at least one device: the reader refuses any other.
        if (!network_designed_ || !has_devices()) {
            prompts_.message("No Network has been designed to save", "", Icon::critical);
            return;
        }
        const std::string path = choose_save_path(prompts_, design_save_choice());
        if (!path.empty()) write_design(path);
    });
}

std::string Designer::store_design(const DesignFile& design) {
    Transaction t(sim_.db);
    pgmexit();
    for (const DesignDevice& dev : design.devices) {
        auto sno = sim_.db.query_one(
            "SELECT Sno FROM devicetemplate WHERE device = ? COLLATE BINARY ORDER BY rowid",
            dev.model);
        sim_.db.run("INSERT INTO hostnames (hostname, xpos, ypos, devtempid) VALUES (?, ?, ?, ?)",
                    dev.host, dev.x, dev.y, sno->integer(0));
        for (const DesignInterface& i : dev.interfaces) {
            if (auto e = stored_address_error(sim_.db, dev, i); !e.empty()) return e;
            sim_.db.run("INSERT INTO IP_Info (mediatype, ipadd, maskadd, hostname, connected, "
                        "todevice, tointerface, lineno, media_cat, label_x, label_y, Srno) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                        i.name, i.address, i.mask, dev.host, i.connected ? 1 : 0, i.far_host,
                        i.far_interface, i.cable, i.category, i.label_x, i.label_y, i.srno);
        }
    }
    // The switches of the design, and only they, keep or get a MAC address.
    std::vector<std::string> switches;
    for (const DesignDevice& dev : design.devices)
        if (kind_of_model(sim_.db, dev.model) == PaletteKind::sw) switches.push_back(dev.host);
    for (const DbRow& r : sim_.db.query("SELECT dev_name FROM switch_macaddr")) {
        const bool kept = std::any_of(switches.begin(), switches.end(),
                                      [&](const std::string& s) { return iequals(s, r.text(0)); });
        if (!kept) sim_.db.run("DELETE FROM switch_macaddr WHERE dev_name = ?", r.text(0));
    }
    for (const std::string& s : switches) ensure_switch_mac(sim_.db, sim_.random, s);
    t.commit();
    return {};
}

void Designer::apply_design(const DesignFile& design, const std::string& path) {
    cable_drawing_ = moving_device_ = move_armed_ = false;
    design_path_ = path;
    network_designed_ = description_edited_ = true;
    canvas_.lines.clear();
    for (const DesignCable& c : design.cables)
        canvas_.lines.push_back({c.x1, c.y1, c.x2, c.y2, static_cast<std::uint32_t>(c.colour), 1});
    positions_.clear();
    for (const DesignDevice& dev : design.devices) positions_.push_back({dev.x, dev.y, dev.model, dev.host});
    if (design.counters) {
        router_count_ = (*design.counters)[0];
        switch_count_ = (*design.counters)[1];
        pc_count_ = (*design.counters)[2];
    }
    description_ = design.description.value_or("");
    // The placeholder may also stand as an empty line and then the text with
    // capitals: either form means the network has no description.
    if (description_.empty() || description_ == kDescriptionPlaceholder ||
        description_ == "\r\nPlease enter the Description of the Network here") {
        description_ = std::string(kDescriptionPlaceholder);
        description_edited_ = false;
    }
    repaint();
    take_snapshot();
}

bool Designer::open_design_file(const fs::path& file) {
    std::error_code ec;
    std::string error;
    std::optional<DesignFile> design;
    std::optional<std::string> bytes;
    const fs::file_type type = fs::status(file, ec).type();
    if (type == fs::file_type::directory)
        error = "it is a folder";
    else if (type == fs::file_type::not_found || type == fs::file_type::none)
        error = "the file does not exist";
    else if (type != fs::file_type::regular)
        error = "it is not a file but " + special_file_kind(type);
    else if (bytes = read_text_checked(file, &ec); !bytes)
        error = "it cannot be read: " + ec.message();
    else if (design = parse_design_file(sim_.db, lines_of(*bytes), error); design)
        error = design_rule_error(sim_, *design);
    if (error.empty()) {
        pull_in_names(*design);
        error = store_design(*design);
    }
    if (!error.empty()) {
        prompts_.message("The design file " + file.filename().string() +
                             " cannot be opened: " + error,
                         "", Icon::critical);
        return false;
    }
    apply_design(*design, file.string());
    return true;
}

void Designer::open_design() {
    guarded([&] {
        give_up_cable();
        const std::string path = prompts_.choose_file(
            {"Open Network File", std::string(kDesignFilter), user_folder(), false, ""});
        if (!path.empty()) open_design_file(path);
    });
}

// ---- closing -----------------------------------------------------------------

bool Designer::close(bool cancel_exit) {
    // A failure on the way keeps the window open with its design (Cancel &
    // Exit excepted).
    bool closes = false;
    guarded([&] {
        give_up_cable();
        if (cancel_exit) {
            closes = true;  // Cancel & Exit closes whatever happens
            pgmexit();
            return;
        }
        // A name answered with blanks or refused marks the network designed
        // without making a device: an empty design never saved asks nothing.
        if (!network_designed_ || network_saved() || (!snapshot_ && !has_devices())) {
            closes = true;
            return;
        }
        switch (prompts_.ask("Do you want to save the network", "Save the Network?",
                             Icon::question, Buttons::yes_no_cancel)) {
            case Answer::yes: {
                const std::string path = choose_save_path(prompts_, design_save_choice());
                // A cancelled or failed save keeps the window and its design.
                if (path.empty() || !write_design(path)) return;
                pgmexit();
                closes = true;
                return;
            }
            case Answer::no:
                pgmexit();
                closes = true;
                return;
            default: return;
        }
    });
    return closes;
}

// ---- export ------------------------------------------------------------------

void Designer::export_network() {
    guarded([&] {
        give_up_cable();
        if (nothing_to_export()) return;
        // An export over the open design file is refused before any replace question.
        const std::string path = choose_save_path(
            prompts_, {"Export As", "jconfig(*.jcf)|*.jcf", user_folder(), true, "jcf"},
            [&](const std::string& jcf) {
                return !design_path_.empty() &&
                       export_over_design(fs::absolute(design_path_), fs::absolute(jcf));
            });
        if (!path.empty()) export_to(path);
    });
}

bool Designer::has_devices() { return sim_.db.query_one("SELECT 1 FROM hostnames").has_value(); }

bool Designer::nothing_to_export() {
    // A refused host name marks the network designed without making a device.
    if (network_designed_ && has_devices()) return false;
    prompts_.message("No network has been designed to export", "Network Designer", Icon::critical);
    return true;
}

bool Designer::export_to(const fs::path& jcf) {
    if (nothing_to_export()) return false;
    // The open design file stays a design file.
    if (!design_path_.empty()) {
        if (const auto over = export_over_design(fs::absolute(design_path_), fs::absolute(jcf))) {
            prompts_.message(export_over_design_message(jcf, *over), "", Icon::critical);
            return false;
        }
    }
    ExportInput in{canvas_, std::nullopt, sim_.journal_folder};
    if (description_edited_ && description_ != kDescriptionPlaceholder) in.description = description_;
    std::string error;
    const bool ok = export_design(sim_.db, sim_.file(kDefaultText), in, renderer_, jcf, error);
    if (!ok) {
        prompts_.message(error, "", Icon::critical);
        return false;
    }
    const auto devices = sim_.db.query_one("SELECT COUNT(*) FROM hostnames");
    if (devices && devices->integer(0) > 6)
        prompts_.message("The network was exported, but the simulator cannot open a network of "
                         "more than six devices",
                         "", Icon::none);
    return true;
}

}  // namespace trallis::designer
