/*
 * Registers the switching writers in the statement handler table under their ids. Five writers are
 * wrapped by `accepted`, so they report success whatever they wrote.
 */
#include "switching/switching_handlers.h"

#include "simulation/statement_handlers.h"
#include "switching/poe_writer.h"
#include "switching/stp_writers.h"
#include "switching/vlan_writers.h"
#include "switching/vstp_writers.h"

namespace trallis {

namespace {

using Id = StatementHandlerId;

// A writer that never refuses: the value checks refused bad values before.
template <void (*writer)(Simulation&)>
bool accepted(Simulation& sim, const std::vector<std::string>&) {
    writer(sim);
    return true;
}

}  // namespace

void register_switching_handlers(StatementHandlers& handlers) {
    handlers.add(Id::set_vlan_parameter, accepted<set_vlan_parameter>);
    handlers.add(Id::set_vlan_interface_member, accepted<set_vlan_interface_member>);
    handlers.add(Id::set_vlan_unit_address, accepted<set_vlan_unit_address>);
    handlers.add(Id::set_poe_parameter, accepted<set_poe_parameter>);
    handlers.add(Id::set_stp_parameter, accepted<set_stp_parameter>);
    // The VSTP writer is registered through its own lambda, so set_vstp_vlan_parameter's result is
    // passed through and can refuse the statement.
    handlers.add(Id::set_vstp_vlan_parameter, [](Simulation& sim, const std::vector<std::string>&) {
        return set_vstp_vlan_parameter(sim);
    });
}

}  // namespace trallis
