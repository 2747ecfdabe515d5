// What an action of the user (a button, a load, a device pick, a key) leaves
// for its caller.
#pragma once

#include <string>

namespace trallis {

struct ActionResult {
    // The text shown to the user ("" for none): a refusal's message, or the
    // word of an action that went through ("Lab has been loaded ...").
    std::string message;
    // Why the action was refused or failed, in the system's words; "" when it
    // went through or was cancelled. Written to the log, never shown.
    std::string reason;

    [[nodiscard]] bool refused() const { return !reason.empty(); }
};

}  // namespace trallis
