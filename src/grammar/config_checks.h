// Value checks that look at the configuration or the device's model: the
// placeholder words whose values must name something the network holds.
// Each may leave its refusal message in the context's message (some replace
// it, some append to it); an accepted value leaves the message as it was.
#pragma once

#include <string>
#include <vector>

#include "grammar/value_context.h"

namespace trallis {

struct Simulation;

// "<interface-name>", "<neighbor-name>": an interface of the active device of a
// form that suits the device kind, within the PoE limits of the model.
bool interface_name_check(Simulation& sim, ValueContext& context, const std::string& value);
// "<vlan_id>": in a show line an existing VLAN (1 always); elsewhere a new id
// within the model's range.
bool vlan_id_check(Simulation& sim, ValueContext& context, const std::string& value);
// "<vlan_id_number>": the id of a VLAN of the device.
bool vlan_id_number_check(Simulation& sim, ValueContext& context, const std::string& value);
// "<vlanid-name-all>": "all", or the id or name of a VLAN of the device.
bool vlanid_name_all_check(Simulation& sim, ValueContext& context, const std::string& value);
// "<vlan.logical-interface-number>": "vlan." and the unit of a VLAN of the device.
bool vlan_logical_interface_check(Simulation& sim, ValueContext& context, const std::string& value);
// "<logical_unit_vlanid>": the id of a VLAN of the device.
bool logical_unit_vlanid_check(Simulation& sim, ValueContext& context, const std::string& value);
// "<vlan_members>": the name of a VLAN of the device.
bool vlan_members_check(Simulation& sim, ValueContext& context, const std::string& value);
// "<maxpower_watts>": a number within the model's PoE power range.
bool maxpower_watts_check(Simulation& sim, ValueContext& context, const std::string& value);
// "<router-id>": the greatest address of another device, typed as that address.
bool router_id_check(Simulation& sim, ValueContext& context, const std::string& value);
// "<local_router-id>": the greatest address of the active device.
bool local_router_id_check(Simulation& sim, ValueContext& context, const std::string& value);
// The BGP next hop: the far end of one of the active device's links. Decides
// the value whatever the address form was found to be (`address_ok`).
bool bgp_next_hop_check(Simulation& sim, ValueContext& context, const std::string& value,
                        bool address_ok);

// The greatest of a device's addresses by the router-id ordering: the four
// octets written one after another without dots, compared as text. The first
// address is the candidate; a later one replaces it when both have four
// pieces and the candidate's text is less. "" for an empty list.
std::string greatest_address(const std::vector<std::string>& addresses);

}  // namespace trallis
