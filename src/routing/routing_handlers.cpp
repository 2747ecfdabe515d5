/*
 * Adapts the routing writers to the statement-handler shape: a function of the simulation and the
 * argument words that returns whether the statement is accepted. Each registration binds one
 * StatementHandlerId to a lambda that asserts the argument count and forwards the words by
 * position. Writers that return nothing are wrapped by always, which reports acceptance. Writers
 * that can refuse pass their own result through. The OSPF writers first convert the area word
 * through with_area, so a failed conversion refuses before anything is written.
 */
#include "routing/routing_handlers.h"

#include <cassert>

#include "grammar/value_checks.h"
#include "routing/bgp_writers.h"
#include "routing/interface_writers.h"
#include "routing/ospf_writers.h"
#include "routing/rip_writers.h"
#include "routing/virtual_links.h"
#include "simulation/simulation.h"
#include "simulation/statement_handlers.h"

namespace trallis {

namespace {

using Args = std::vector<std::string>;
using Id = StatementHandlerId;

// A writer that never refuses, taking its texts as they come.
template <std::size_t N, typename F>
StatementHandler always(F f) {
    // f is captured by value so the handler can outlive this call. The count N is checked only by
    // assert, which disappears under NDEBUG.
    return [f](Simulation& sim, const Args& a) {
        assert(a.size() == N);
        f(sim, a);
        return true;
    };
}

// An area word that is no area id refuses the statement; the grammar's value
// check lets none through, so this guards only the conversion itself.
template <typename F>
bool with_area(Simulation& sim, const std::string& word, F f) {
    const auto area = area_id_number(word);
    if (!area) {
        // cmd_output is set only on refusal; on the accepting path, whatever the writer writes is
        // left in place.
        sim.statement.cmd_output = "Invalid area ID " + word;
        return false;
    }
    return f(*area);
}

void register_interface_writers(StatementHandlers& h) {
    // ip_add returns its own verdict, so it is not wrapped in always.
    h.add(Id::ip_add, [](Simulation& sim, const Args& a) {
        assert(a.size() == 3);
        return ip_add(sim, a[0], a[1], a[2]);
    });
    h.add(Id::int_det_mod,
          always<1>([](Simulation& sim, const Args& a) { int_det_mod(sim, a[0]); }));
    h.add(Id::staticroute_add,
          always<2>([](Simulation& sim, const Args& a) { staticroute_add(sim, a[0], a[1]); }));
}

void register_rip_writers(StatementHandlers& h) {
    h.add(Id::add_export_policy,
          always<2>([](Simulation& sim, const Args& a) { add_export_policy(sim, a[0], a[1]); }));
    h.add(Id::add_import_policy,
          always<2>([](Simulation& sim, const Args& a) { add_import_policy(sim, a[0], a[1]); }));
    h.add(Id::add_group_name,
          always<2>([](Simulation& sim, const Args& a) { add_group_name(sim, a[0], a[1]); }));
    h.add(Id::add_from_match_cond, always<3>([](Simulation& sim, const Args& a) {
              add_from_match_cond(sim, a[0], a[1], a[2]);
          }));
    h.add(Id::add_to_match_cond, always<3>([](Simulation& sim, const Args& a) {
              add_to_match_cond(sim, a[0], a[1], a[2]);
          }));
    h.add(Id::add_then_action, always<3>([](Simulation& sim, const Args& a) {
              add_then_action(sim, a[0], a[1], a[2]);
          }));
}

void register_bgp_writers(StatementHandlers& h) {
    h.add(Id::set_routing_options_bgp_identity, always<2>([](Simulation& sim, const Args& a) {
              set_routing_options_bgp_identity(sim, a[0], a[1]);
          }));
    // The six words are passed in order as the fields of a BgpGroupStatement, and the writer's
    // result decides acceptance.
    h.add(Id::set_bgp_group_parameter, [](Simulation& sim, const Args& a) {
        assert(a.size() == 6);
        return set_bgp_group_parameter(sim, BgpGroupStatement{a[0], a[1], a[2], a[3], a[4], a[5]});
    });
    h.add(Id::clear_bgp, always<1>([](Simulation& sim, const Args& a) { clear_bgp(sim, a[0]); }));
}

void register_ospf_writers(StatementHandlers& h) {
    h.add(Id::insert_area_number, [](Simulation& sim, const Args& a) {
        assert(a.size() == 1);
        // Capturing by reference is enough here because with_area calls the lambda before
        // returning.
        return with_area(sim, a[0], [&](std::int64_t area) {
            insert_area_number(sim, area);
            return true;
        });
    });
    h.add(Id::insert_ospf_interfaces, [](Simulation& sim, const Args& a) {
        assert(a.size() == 2);
        return with_area(sim, a[0], [&](std::int64_t area) {
            insert_ospf_interfaces(sim, area, a[1]);
            return true;
        });
    });
    h.add(Id::insert_ospf_neighbors, [](Simulation& sim, const Args& a) {
        assert(a.size() == 3);
        return with_area(sim, a[0], [&](std::int64_t area) {
            insert_ospf_neighbors(sim, area, a[1], a[2]);
            return true;
        });
    });
    // These two writers can refuse on their own; CreateVirtualLink refuses when the transit area
    // is a stub. Their result is passed straight back through with_area.
    h.add(Id::CreateStubArea, [](Simulation& sim, const Args& a) {
        assert(a.size() == 2);
        return with_area(sim, a[0],
                         [&](std::int64_t area) { return CreateStubArea(sim, area, a[1]); });
    });
    h.add(Id::CreateVirtualLink, [](Simulation& sim, const Args& a) {
        assert(a.size() == 2);
        return with_area(sim, a[0],
                         [&](std::int64_t area) { return CreateVirtualLink(sim, area, a[1]); });
    });
}

}  // namespace

void register_routing_writers(StatementHandlers& handlers) {
    register_interface_writers(handlers);
    register_rip_writers(handlers);
    register_bgp_writers(handlers);
    register_ospf_writers(handlers);
}

}  // namespace trallis
