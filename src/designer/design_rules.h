// The rules of the designer's window and dialogs that a design read from a
// file is held to as well: a design file opens only as a design that the
// window itself could have drawn.
#pragma once

#include <string>

#include "designer/design_file.h"
#include "platform/database.h"

namespace trallis {
struct Simulation;
}

namespace trallis::designer {

// Whether `name` may name a device: the simulator's host-name rule, and
// nothing that would break the configuration text of the export.
[[nodiscard]] bool host_name_allowed(Simulation& sim, const std::string& name);

// The first rule of the window that the design breaks, as "line N: reason"
// for a design read from a file; empty when it keeps them all. Models with
// reference rows, valid host names, icons whole on the design area, the
// interfaces that each device's model can have with their categories, in
// each slot the ports of one module that the model's slot dialog offers
// there, all of them, address and mask pairs that the address dialog takes,
// labels and cable ends on the design area, a label for each cabled
// interface, every built-in port of a J-series router, sequence numbers
// from 1 up and each once per device, no icon over another and cables that
// run from icon to icon. An address held twice is found as the rows are
// stored (address_in_use).
std::string design_rule_error(Simulation& sim, const DesignFile& design);

// Brings each device whose icon lies on the design area but whose name
// reaches beyond it (as earlier versions of the window placed them) in as
// the window pulls in a dropped device, its cable ends in its icon with it;
// a device that would come too near another stays where it is.
void pull_in_names(DesignFile& design);

// The address dialog's test of an interface's address against the rows
// stored so far: "line N: This IP address is already assigned" when another
// interface holds it, else empty.
std::string stored_address_error(Database& db, const DesignDevice& dev, const DesignInterface& i);

}  // namespace trallis::designer
