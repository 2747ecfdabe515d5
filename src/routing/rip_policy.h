// Whether RIP lets a route over one hop: the import policies of the near
// interface and the export policies of the far interface's RIP group, read
// from the committed policy tables.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"
#include "store/committed_network.h"

namespace trallis {

// The committed RIP policy rows, each table in ascending "index".
struct RipPolicyTables {
    // A policy of a chain: a neighbour's import policy (neighbors_pmt) or a
    // group's export policy (gropus_pmt); `owner` is the neighbour or group.
    struct ChainRow {
        std::string owner;
        std::string policy;
        std::int64_t dev_num = 0;
    };
    struct FromRow {
        std::string policy;
        std::string term;
        std::string protocol;  // "" for a prefix-list condition
        std::int64_t dev_num = 0;
    };
    struct ThenRow {
        std::string policy;
        std::string term;
        std::string action;
        std::int64_t dev_num = 0;
    };
    std::vector<ChainRow> imports;
    std::vector<ChainRow> exports;
    std::vector<FromRow> from_conditions;
    std::vector<ThenRow> actions;

    [[nodiscard]] static RipPolicyTables load(Database& db);
};

// The import policies of interface `neighbour` on device `dev_num` accept RIP
// routes; a neighbour without import policy accepts.
[[nodiscard]] bool import_check(const RipPolicyTables& tables, std::int64_t dev_num,
                                std::string_view neighbour);

// The export policies of the RIP group of the interface holding
// `far_address`, on device `far_device`, export RIP routes; an interface
// without group, or a group without export policy, exports nothing.
[[nodiscard]] bool export_check(const RipPolicyTables& tables, const CommittedNetwork& network,
                                std::string_view far_address, std::string_view far_device);

}  // namespace trallis
