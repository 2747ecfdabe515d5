#include "designer/designer.h"

#include "designer/address_dialog.h"
#include "platform/text_util.h"
#include "simulation/error_boundary.h"
#include "simulation/save_path.h"
#include "simulation/simulation.h"

namespace trallis::designer {

namespace {

constexpr std::string_view kActionFailed = "The designer could not complete this action: ";

}  // namespace

// Every entry point runs inside the error boundary: a failure of the
// database or of a file is a message, and the design is redrawn from the
// tables, which the failed step's transaction left as they were. True when
// the action completed.
bool Designer::guarded(const std::function<void()>& action, bool redraw) {
    const ActionResult result = run_guarded(sim_, "Network Designer", action);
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
    opened_ = guarded([&] {
        Transaction t(sim_.db);
        pgmexit();
        sim_.db.run("DELETE FROM switch_macaddr");
        t.commit();
    });
    reset_state();
}

void Designer::reset_state() {
    canvas_ = Canvas{};
    cables_.clear();
    drawing_.reset();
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

std::optional<PlacedDevice> Designer::device_at(double x, double y,
                                                const std::string& skip_host) const {
    for (PlacedDevice& d : placed_devices(sim_.db)) {
        if (!skip_host.empty() && iequals(d.host, skip_host)) continue;
        if (on_icon(d.x, d.y, x, y)) return std::move(d);
    }
    return std::nullopt;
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
            const auto device = device_at(x, y);
            if (!device) return;
            drag_model_ = device->model;
            drag_kind_ = kind_of_model(sim_.db, drag_model_);
            sel_hostname_ = device->host;
            move_armed_ = true;
            if (drag_kind_ != PaletteKind::sw) pointer_ = Pointer::device;
        } else if (button == MouseButton::right && !cable_drawing_) {
            const auto device = device_at(press_x_, press_y_);
            if (!device) return;
            drag_model_ = sel_model_ = device->model;
            drag_kind_ = kind_of_model(sim_.db, drag_model_);
            sel_hostname_ = device->host;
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
    if (cable_drawing_ && drawing_) {
        if (device_at(x, y)) pointer_ = Pointer::cross;
        drawing_->x2 = whole(x);
        drawing_->y2 = whole(y);
        show_cables();
    }
    return false;
}

void Designer::release() { pointer_ = Pointer::normal; }

// ---- drawing -----------------------------------------------------------------

void Designer::repaint() {
    canvas_.devices.clear();
    canvas_.labels.clear();
    for (PlacedDevice& d : placed_devices(sim_.db)) {
        const PaletteKind kind = kind_of_model(sim_.db, d.model);
        if (kind != PaletteKind::router && kind != PaletteKind::pc && kind != PaletteKind::sw)
            continue;
        canvas_.devices.push_back({d.x, d.y, std::move(d.model), std::move(d.host), kind});
    }
    fit_names(canvas_.devices);
    show_cables();
    place_labels();
}

// The lines of the canvas: the cables, and last the one being drawn.
void Designer::show_cables() {
    canvas_.lines = cables_;
    if (drawing_) canvas_.lines.push_back(*drawing_);
}

// Every label is placed by the rule at each drawing, so that none stands
// on an icon, a name or another label whatever moved since (the layout
// places anew those whose place what changed can move); the tables keep the
// places, as a design file does.
void Designer::place_labels() {
    struct Stored {
        std::int64_t rowid;
        int x, y;
    };
    std::vector<LabelEnd> ends;
    std::vector<Stored> stored;
    for (const DbRow& r : sim_.db.query(
             "SELECT lineno, hostname, mediatype, rowid, label_x, label_y, todevice FROM IP_Info "
             "WHERE connected <> 0 AND label_x <> 0 AND lineno > 0 ORDER BY lineno, rowid")) {
        ends.push_back({static_cast<int>(r.integer(0)), r.text(1), r.text(6), r.text(2)});
        stored.push_back(
            {r.integer(3), static_cast<int>(r.integer(4)), static_cast<int>(r.integer(5))});
    }
    canvas_.labels = label_layout_.update(canvas_, ends);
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
        for (const PlacedDevice& d : placed_devices(sim_.db)) {
            if (!on_icon(d.x, d.y, press_x_, press_y_)) continue;
            sel_model_ = d.model;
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
