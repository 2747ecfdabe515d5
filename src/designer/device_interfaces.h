// The interface rows of a new device: routers and the PC from the reference
// tables and the modules chosen in the slot dialog, switches a fixed set of
// Gigabit Ethernet ports and a base MAC address of their own.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "designer/slot_dialog.h"
#include "platform/database.h"
#include "platform/random_source.h"

namespace trallis::designer {

class DialogHost;

// The medium category of an interface kind or type code: "ge", "fe",
// "GigabitEthernet", ... give "Ethernet"; "se" "Serial"; "so" "Sonet";
// "t1", "t3", "e1" their own upper-case names; any other kind itself.
std::string media_category(std::string_view kind);
// A number of ports of a kind as messages name them: "2 T1 ports", "1 T3
// port" (the kind's medium category).
std::string ports_of_kind(int ports, std::string_view kind);

// An interface that a model gives: its name and medium category.
struct PortSpec {
    std::string name;
    std::string category;
};

// The interfaces a model has without modules: a switch's ports, the
// J-series' Gigabit Ethernet and the M7i's Fast Ethernet ports, the PC's
// "Ethernet0".
std::vector<PortSpec> built_in_ports(Database& db, const std::string& model);

// A port that a module gives, as add_slot_interfaces names it: its type
// code, "-", its slot, "/" and its number ("e1-3/0/1": type e1, slot 3/0,
// number 1). None for a name of another form.
struct ModulePort {
    std::string type;
    std::string slot;
    int number = 0;
};
std::optional<ModulePort> module_port(const std::string& name);

// The category of the interface `name` when a device of `model` can be given
// it, built in or as a port of a module that the slot it names takes (of
// that module's type; which numbers the module has is the caller's to
// judge); none otherwise.
std::optional<std::string> interface_category(Database& db, const std::string& model,
                                              const std::string& name);

// Builds the IP_Info rows of the new device `host` of `model`, opening the
// slot dialog through `dialogs` where the model takes modules.
void build_device_interfaces(Database& db, DialogHost& dialogs, RandomSource& random,
                             const std::string& host, const std::string& model);

// The rows that slot entries give (entries 0 to 9; "1/0#2-t1" gives t1-1/0/0
// and t1-1/0/1 of category "T1"), numbered on from the largest Srno.
void add_slot_interfaces(Database& db, const std::string& host,
                         const std::array<std::string, kSlotChoices>& choices);

// A base MAC address "00A0.c914." + letter, digit, letter, digit (letters a
// to f) that no row of switch_macaddr holds yet.
std::string new_switch_mac(Database& db, RandomSource& random);
// Gives the switch `host` a MAC row unless it has one.
void ensure_switch_mac(Database& db, RandomSource& random, const std::string& host);

}  // namespace trallis::designer
