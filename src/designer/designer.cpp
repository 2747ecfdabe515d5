#include "designer/designer.h"

#include <exception>

#include "designer/address_dialog.h"
#include "platform/text_util.h"
#include "simulation/error_boundary.h"
#include "simulation/save_path.h"
#include "simulation/simulation.h"

namespace trallis::designer {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kActionFailed = "The designer could not complete this action: ";

}  // namespace

// Every entry point runs inside the error boundary: a failure of the
// database or of a file is a message, and the design is redrawn from the
// tables, which the failed step's transaction left as they were. True when
// the action completed.
bool Designer::guarded(const std::function<void()>& action, bool redraw) {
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

void Designer::click_description() {
    if (description_edited_) return;
    description_.clear();
    description_edited_ = true;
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
        switch (settle_unsaved_design()) {
            case Unsaved::none: closes = true; return;
            case Unsaved::kept: return;
            case Unsaved::saved:
            case Unsaved::discarded:
                pgmexit();
                closes = true;
                return;
        }
    });
    return closes;
}

}  // namespace trallis::designer
