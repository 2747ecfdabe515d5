// Where the engine leaves a trace of what the user is not shown: the reason
// of every refused or failed action. The window program writes it to a Qt
// logging category, the headless console to its error output; by default it
// goes nowhere.
#pragma once

#include <string_view>

namespace trallis {

class LogSink {
public:
    virtual ~LogSink() = default;
    // `action` is the user's name for it ("Load Config", "Load Lab").
    virtual void refused(std::string_view /*action*/, std::string_view /*reason*/) {}
};

}  // namespace trallis
