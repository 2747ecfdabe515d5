#include "designer/design_rules.h"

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

std::string device_rule_error(Simulation& sim, const DesignDevice& dev) {
    if (!sim.db.query_one("SELECT Sno FROM devicetemplate WHERE device = ? COLLATE BINARY",
                          dev.model))
        return design_line_error(dev.line, "unknown model " + dev.model);
    if (!host_name_allowed(sim, dev.host))
        return design_line_error(dev.line, "host name " + dev.host + " is not valid");
    if (!on_canvas(dev.x, dev.y))
        return design_line_error(dev.line + (on_canvas(dev.x, 0) ? 2 : 1),
                                 "the position of " + dev.host + " lies outside the design area");
    for (const DesignInterface& i : dev.interfaces)
        if (auto e = interface_rule_error(sim.db, dev, i); !e.empty()) return e;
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

std::string design_rule_error(Simulation& sim, const DesignFile& design) {
    if (auto e = design_consistency_error(design); !e.empty()) return e;
    for (const DesignDevice& dev : design.devices)
        if (auto e = device_rule_error(sim, dev); !e.empty()) return e;
    return {};
}

}  // namespace trallis::designer
