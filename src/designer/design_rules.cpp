#include "designer/design_rules.h"

#include <algorithm>

#include "designer/address_dialog.h"
#include "designer/design_canvas.h"
#include "designer/device_interfaces.h"
#include "grammar/value_checks.h"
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
    if (!category) return design_line_error(i.line, "not an interface of the model " + dev.model);
    if (*category != i.category)
        return design_line_error(i.line + kCategoryLine,
                                 "interface " + i.name + " is of the category " + *category);
    return address_error(i);
}

bool icon_on_canvas(int x, int y) {
    return 0 <= x && x <= kCanvasWidth - kIconSize && 0 <= y && y <= kCanvasHeight - kIconSize;
}

// A label stands on the design area (a position of 0 across means none), and
// the sequence number counts from 1 up.
std::string label_error(const DesignInterface& i) {
    if (i.label_x != 0 && !on_canvas(i.label_x, 0))
        return design_line_error(i.line + kLabelXLine, "a label outside the design area");
    if (i.label_x != 0 && !on_canvas(0, i.label_y))
        return design_line_error(i.line + kLabelYLine, "a label outside the design area");
    if (i.srno < 1) return design_line_error(i.line + kSrnoLine, "a sequence number below 1");
    return {};
}

std::string device_rule_error(Simulation& sim, const DesignDevice& dev) {
    if (!sim.db.query_one("SELECT Sno FROM devicetemplate WHERE device = ? COLLATE BINARY",
                          dev.model))
        return design_line_error(dev.line, "unknown model " + dev.model);
    if (!host_name_allowed(sim, dev.host))
        return design_line_error(dev.line, "host name " + dev.host + " is not valid");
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

// Moves the ends of the device's cables that lie in its icon at (from_x,
// from_y) by the device's move.
void move_cable_ends(DesignFile& design, const DesignDevice& dev, int from_x, int from_y) {
    for (const DesignInterface& i : dev.interfaces) {
        if (i.cable < 1 || i.cable > static_cast<int>(design.cables.size())) continue;
        DesignCable& c = design.cables[i.cable - 1];
        follow_icon(from_x, from_y, dev.x, dev.y, c.x1, c.y1, c.x2, c.y2);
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
        const int from_x = dev.x, from_y = dev.y;
        dev.x = x;
        dev.y = y;
        move_cable_ends(design, dev, from_x, from_y);
    }
}

std::string design_rule_error(Simulation& sim, const DesignFile& design) {
    if (auto e = design_consistency_error(design); !e.empty()) return e;
    for (const DesignDevice& dev : design.devices)
        if (auto e = device_rule_error(sim, dev); !e.empty()) return e;
    for (const DesignCable& c : design.cables)
        if (auto e = cable_place_error(c); !e.empty()) return e;
    return {};
}

}  // namespace trallis::designer
