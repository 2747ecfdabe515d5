// What an action of the user (a button, a load, a device pick, a key) leaves
// for its caller.
#pragma once

#include <string>

#include "platform/outcome.h"

namespace trallis {

struct ActionResult {
    // The text shown to the user ("" for none): a refusal's message, or the
    // word of an action that went through ("Lab has been loaded ...").
    std::string message;
    // Why the action was refused or failed, in the system's words; "" when it
    // went through or was cancelled. Written to the log, never shown.
    std::string reason;
    // What kind of failure refused it, when it was refused (the program's
    // own rule unless an outside cause said otherwise).
    FailureKind kind = FailureKind::refused;

    [[nodiscard]] bool refused() const { return !reason.empty(); }

    // Refused with `message` because of `failure`, whose reason (with the
    // file it names) goes to the log.
    static ActionResult failed(std::string message, const Failure& failure) {
        return {std::move(message), failure.text(), failure.kind};
    }
};

}  // namespace trallis
