#include "designer/design_rules.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "designer/address_dialog.h"
#include "designer/design_canvas.h"
#include "designer/design_catalogue.h"
#include "designer/device_interfaces.h"
#include "designer/slot_dialog.h"
#include "grammar/value_checks.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"

namespace trallis::designer {

namespace {

bool unassigned(const std::string& v) { return v.empty() || v == "UA" || v == "NA"; }

// An address and its mask are assigned together, each a dotted quad.
std::string address_error(const DesignInterface& i) {
    const bool no_address = unassigned(i.address);
    const bool no_mask = unassigned(i.mask);
    if (no_address && no_mask) return {};
    if (no_address) return design_line_error(i.line + kAddressLine, "a mask without an address");
    if (no_mask) return design_line_error(i.line + kMaskLine, "an address without a mask");
    if (auto e = dotted_quad_error(i.address, false); !e.empty())
        return design_line_error(i.line + kAddressLine, e);
    if (auto e = dotted_quad_error(i.mask, true); !e.empty())
        return design_line_error(i.line + kMaskLine, e);
    return {};
}

std::string interface_rule_error(Database& db, const DesignDevice& dev, const DesignInterface& i) {
    const auto category = interface_category(db, dev.model, i.name);
    if (!category)
        return design_line_error(i.line, "not an interface of the model " + shown_value(dev.model));
    if (*category != i.category)
        return design_line_error(i.line + kCategoryLine, "interface " + shown_value(i.name) +
                                                             " is of the category " + *category);
    return address_error(i);
}

bool icon_on_canvas(int x, int y) {
    return 0 <= x && x <= kCanvasWidth - kIconSize && 0 <= y && y <= kCanvasHeight - kIconSize;
}

// A label's text is centred on the design area (a position of 0 across
// means none; a cabled interface has one), and the sequence number counts
// from 1 up. The layout keeps a label whole on the area, but an earlier one
// left a label that found no clear place centred on its cable's end, which
// may reach beyond the area's edge; such a file opens, and the layout
// places the label anew. A pixel of slack: that centre was rounded down.
std::string label_error(const DesignInterface& i) {
    if (i.connected && i.label_x == 0)
        return design_line_error(i.line + kLabelXLine, "a cabled interface without its label");
    const auto centred_on_area = [](double centre, int size) {
        return -1 <= centre && centre < size;
    };
    if (i.label_x != 0 && !centred_on_area(i.label_x + text_width(i.name) / 2.0, kCanvasWidth))
        return design_line_error(i.line + kLabelXLine, "a label outside the design area");
    if (i.label_x != 0 && !centred_on_area(i.label_y + kTextHeight / 2.0, kCanvasHeight))
        return design_line_error(i.line + kLabelYLine, "a label outside the design area");
    if (i.srno < 1) return design_line_error(i.line + kSrnoLine, "a sequence number below 1");
    return {};
}

// The ports that a design names in a slot, by number: the type of the
// first record at each number, and where that record begins.
struct NamedPort {
    std::string type;
    int line = 0;
};
using SlotPorts = std::map<int, NamedPort>;

// The module that a slot holds: of the modules the slot takes, one of the
// type of its port 0; the one with the fewest ports that still has every
// port numbered in a row from 0, else the one with the most. None when the
// slot has no port 0 or takes no module of its type.
const SlotModule* held_module(const std::vector<ModuleSlot>& taken, const std::string& slot,
                              const SlotPorts& ports) {
    const auto first = ports.find(0);
    if (first == ports.end()) return nullptr;
    const std::string& type = first->second.type;
    int run = 0;
    for (auto at = ports.find(run); at != ports.end() && at->second.type == type;
         at = ports.find(run))
        ++run;
    const SlotModule* fit = nullptr;
    const SlotModule* largest = nullptr;
    for (const ModuleSlot& s : taken) {
        if (s.slot != slot) continue;
        for (const SlotModule& m : s.modules) {
            if (m.type != type) continue;
            if (m.ports >= run && (!fit || m.ports < fit->ports)) fit = &m;
            if (!largest || m.ports > largest->ports) largest = &m;
        }
    }
    return fit ? fit : largest;
}

// A module in a slot gives ports of its one type numbered from 0, every
// port it has and no other, as the slot dialog makes it: the module a slot
// holds is one that the model's dialog offers for that slot, of the type of
// the slot's port 0, and any other port there is none that module has.
std::string module_error(Database& db, const DesignDevice& dev) {
    const std::vector<PortSpec> built_in = built_in_ports(db, dev.model);
    const auto module_port_of = [&](const DesignInterface& i) -> std::optional<ModulePort> {
        const bool built = std::any_of(built_in.begin(), built_in.end(),
                                       [&](const PortSpec& p) { return p.name == i.name; });
        return built ? std::nullopt : module_port(i.name);
    };
    std::map<std::string, SlotPorts> slots;
    for (const DesignInterface& i : dev.interfaces)
        if (const auto p = module_port_of(i))
            slots[p->slot].emplace(p->number, NamedPort{p->type, i.line});
    if (slots.empty()) return {};
    const std::vector<ModuleSlot> taken = SlotDialog(db, dev.model, "").module_slots();
    std::map<std::string, const SlotModule*> held;
    for (const auto& [slot, ports] : slots) held[slot] = held_module(taken, slot, ports);
    for (const DesignInterface& i : dev.interfaces) {
        const auto p = module_port_of(i);
        if (!p) continue;
        const std::string which = "interface " + i.name + " of " + shown_value(dev.host);
        if (!slots[p->slot].contains(0))
            return design_line_error(i.line, which + " is no port of a module: slot " + p->slot +
                                                 " has no port 0");
        const SlotModule* m = held[p->slot];
        if (!m)
            return design_line_error(i.line, which + " is no port of a module that slot " +
                                                 p->slot + " takes");
        if (p->type != m->type || p->number >= m->ports)
            return design_line_error(i.line, which + " is no port of the module in slot " +
                                                 p->slot + ", which has " +
                                                 ports_of_kind(m->ports, m->type));
    }
    for (const auto& [slot, ports] : slots) {
        const SlotModule& m = *held[slot];
        for (int n = 0; n < m.ports; ++n)
            if (!ports.contains(n))
                return design_line_error(
                    ports.at(0).line, shown_value(dev.host) + " lacks port " + m.type + "-" + slot +
                                          "/" + std::to_string(n) + " of the module in slot " +
                                          slot + ", which has " + ports_of_kind(m.ports, m.type));
    }
    return {};
}

std::string device_rule_error(Simulation& sim, const DesignDevice& dev) {
    if (!sim.db.query_one("SELECT Sno FROM devicetemplate WHERE device = ? COLLATE BINARY",
                          dev.model))
        return design_line_error(dev.line, "unknown model " + shown_value(dev.model));
    if (!host_name_allowed(sim, dev.host))
        return design_line_error(dev.line, "host name " + shown_value(dev.host) + " is not valid");
    // The window keeps every icon whole on the design area.
    if (!icon_on_canvas(dev.x, 0))
        return design_line_error(dev.line + 1, "the icon of " + dev.host +
                                                   " does not lie whole on the design area");
    if (!icon_on_canvas(0, dev.y))
        return design_line_error(dev.line + 2, "the icon of " + dev.host +
                                                   " does not lie whole on the design area");
    for (const DesignInterface& i : dev.interfaces) {
        if (auto e = interface_rule_error(sim.db, dev, i); !e.empty()) return e;
        if (auto e = label_error(i); !e.empty()) return e;
    }
    if (auto e = module_error(sim.db, dev); !e.empty()) return e;
    // The window gives a J-series router its built-in ports.
    if (!is_j_series(sim.db, dev.model)) return {};
    for (const PortSpec& p : built_in_ports(sim.db, dev.model)) {
        const bool held = std::any_of(dev.interfaces.begin(), dev.interfaces.end(),
                                      [&](const DesignInterface& i) { return i.name == p.name; });
        if (!held)
            return design_line_error(dev.line,
                                     shown_value(dev.host) + " lacks its built-in port " + p.name);
    }
    return {};
}

// No two icons nearer than an icon's size on both axes: one would hide the
// other. (The window keeps them further apart; files of earlier versions may
// hold devices between the two distances.)
std::string overlap_error(const DesignFile& design) {
    for (std::size_t a = 0; a < design.devices.size(); ++a)
        for (std::size_t b = 0; b < a; ++b) {
            const DesignDevice& later = design.devices[a];
            const DesignDevice& earlier = design.devices[b];
            if (std::abs(later.x - earlier.x) < kIconSize &&
                std::abs(later.y - earlier.y) < kIconSize)
                return design_line_error(later.line + 1, "the icon of " + shown_value(later.host) +
                                                             " lies over that of " +
                                                             shown_value(earlier.host));
        }
    return {};
}

// Every interface of a device has a sequence number of its own (a switch
// numbers its ports from 1 whatever other devices hold).
std::string sequence_error(const DesignFile& design) {
    for (const DesignDevice& dev : design.devices) {
        std::set<int> numbers;
        for (const DesignInterface& i : dev.interfaces)
            if (!numbers.insert(i.srno).second)
                return design_line_error(i.line + kSrnoLine, "sequence number " +
                                                                 std::to_string(i.srno) + " of " +
                                                                 shown_value(dev.host) + " twice");
    }
    return {};
}

Point place_of(const DesignDevice& d) { return {d.x, d.y}; }

// A cable runs from the icon of one of its devices to that of the other, as
// the window draws it and moves it with them.
std::string cable_end_error(const DesignFile& design) {
    std::map<int, std::vector<const DesignDevice*>> ends;
    for (const DesignDevice& dev : design.devices)
        for (const DesignInterface& i : dev.interfaces)
            if (i.cable > 0) ends[i.cable].push_back(&dev);
    for (const auto& [number, devices] : ends) {
        if (devices.size() != 2 || number > static_cast<int>(design.cables.size())) continue;
        const DesignCable& c = design.cables[number - 1];
        const DesignDevice& a = *devices[0];
        const DesignDevice& b = *devices[1];
        if (end_of(place_of(a), place_of(b), c.x1, c.y1, c.x2, c.y2) != CableEnd::none) continue;
        const bool first_on_one =
            end_on_icon(place_of(a), c.x1, c.y1) || end_on_icon(place_of(b), c.x1, c.y1);
        return design_line_error(c.line + (first_on_one ? 1 : 0),
                                 "an end of cable " + std::to_string(number) + " lies on neither " +
                                     shown_value(a.host) + " nor " + shown_value(b.host));
    }
    return {};
}

// The window draws cables from icon to icon: every end lies on the design
// area.
std::string cable_place_error(const DesignCable& c) {
    const int values[] = {c.x1, c.x2, c.y1, c.y2};
    for (int k = 0; k < 4; ++k) {
        const bool across = k < 2;
        if (!on_canvas(across ? values[k] : 0, across ? 0 : values[k]))
            return design_line_error(c.line + k, "a cable end lies outside the design area");
    }
    return {};
}

}  // namespace

bool host_name_allowed(Simulation& sim, const std::string& name) {
    return identfier_syntax_validate(sim, "<host-name>", name) && !breaks_config_text(name);
}

std::string stored_address_error(Database& db, const DesignDevice& dev, const DesignInterface& i) {
    if (unassigned(i.address) || !address_in_use(db, i.address, dev.host, i.name)) return {};
    return design_line_error(i.line + kAddressLine, "This IP address is already assigned");
}

namespace {

// Moves the device's ends of its cables from its icon at `from` by the
// device's move, as a move in the window does.
void move_cable_ends(DesignFile& design, const DesignDevice& dev, Point from) {
    for (const DesignInterface& i : dev.interfaces) {
        if (i.cable < 1 || i.cable > static_cast<int>(design.cables.size())) continue;
        const auto far =
            std::find_if(design.devices.begin(), design.devices.end(), [&](const DesignDevice& o) {
                return &o != &dev && iequals(o.host, i.far_host);
            });
        if (far == design.devices.end()) continue;
        DesignCable& c = design.cables[i.cable - 1];
        follow_device(from, place_of(dev), place_of(*far), c.x1, c.y1, c.x2, c.y2);
    }
}

}  // namespace

void pull_in_names(DesignFile& design) {
    for (DesignDevice& dev : design.devices) {
        const Place at = device_place(dev.x, dev.y, dev.host);
        const int x = whole(at.x), y = whole(at.y);
        if (x == dev.x && y == dev.y) continue;
        const bool crowded =
            std::any_of(design.devices.begin(), design.devices.end(), [&](const DesignDevice& o) {
                return &o != &dev && too_near(x, y, o.x, o.y);
            });
        if (crowded) continue;
        const Point from = place_of(dev);
        dev.x = x;
        dev.y = y;
        move_cable_ends(design, dev, from);
    }
}

std::string design_rule_error(Simulation& sim, const DesignFile& design) {
    if (auto e = design_consistency_error(design); !e.empty()) return e;
    for (const DesignDevice& dev : design.devices)
        if (auto e = device_rule_error(sim, dev); !e.empty()) return e;
    if (auto e = overlap_error(design); !e.empty()) return e;
    if (auto e = sequence_error(design); !e.empty()) return e;
    for (const DesignCable& c : design.cables)
        if (auto e = cable_place_error(c); !e.empty()) return e;
    return cable_end_error(design);
}

}  // namespace trallis::designer
