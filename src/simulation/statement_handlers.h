// The handlers that accepted statements reach through the statement dispatch.
//
// The dispatch rows (which words select a row, which handlers it calls with
// which words) belong to the console's statement dispatch; the subsystems
// that do the work register their handlers here under their names, so the
// dispatch names no function of theirs. A row whose handler nobody registered
// does nothing.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace trallis {

struct Simulation;

// A dispatch row's handler: gets the simulation and the texts the row passes
// (taken from cmd_words); returns false to refuse the statement, its message
// left in sim.statement.cmd_output.
using StatementHandler =
    std::function<bool(Simulation& sim, const std::vector<std::string>& args)>;

class StatementHandlers {
public:
    // Registers `handler` under `name`, replacing an earlier one of that name.
    void add(std::string name, StatementHandler handler);
    // The handler registered under `name`; nullptr when there is none.
    [[nodiscard]] const StatementHandler* find(std::string_view name) const;

    // Whether the subsystems have registered into this table yet.
    [[nodiscard]] bool installed() const { return installed_; }
    void mark_installed() { installed_ = true; }

private:
    std::map<std::string, StatementHandler, std::less<>> handlers_;
    bool installed_ = false;
};

}  // namespace trallis
