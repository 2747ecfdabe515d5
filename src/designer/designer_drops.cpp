// The designer's drops from the palette and the placing of a new device:
// where it may stand, its name and its built-in ports.
#include "designer/designer.h"

#include "designer/address_dialog.h"
#include "designer/design_rules.h"
#include "designer/device_interfaces.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"

namespace trallis::designer {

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
        if ((model_selected && crowded(at)) || (moving_device_ && crowded(at, sel_hostname_))) {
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

bool Designer::crowded(const Place& at, const std::string& skip_host) const {
    for (const PlacedDevice& d : placed_devices(sim_.db))
        if (!(!skip_host.empty() && iequals(d.host, skip_host)) && too_near(at.x, at.y, d.x, d.y))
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
    sim_.db.run("UPDATE hostnames SET xpos = ?, ypos = ? WHERE hostname = ?", whole(at.x),
                whole(at.y), sel_hostname_);
    // Labels already drawn move clear of the new icon and name.
    repaint();
    t.commit();
}

}  // namespace trallis::designer
