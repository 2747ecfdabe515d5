// Side effects of the engine that a window shows and a test records.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trallis {

class SimulationObserver {
public:
    virtual ~SimulationObserver() = default;
    virtual void beep() {}
    // The clock label's text (time of day and date).
    virtual void clock_shown(const std::string& /*text*/) {}
    // A button of the simulator window enabled or disabled, by control name
    // (for example "cmdLoadConfig").
    virtual void button_enabled(const std::string& /*control*/, bool /*enabled*/) {}
    // The ping/telnet progress timer started or stopped.
    virtual void progress_timer(bool /*running*/) {}
    // Text appended to the console (the console model calls this); the text
    // is where the console holds it, valid until the console changes.
    virtual void console_appended(std::string_view /*text*/) {}
    // The console text changed other than at its end: its first `kept`
    // characters are as they were, the rest may differ (0 when the whole
    // text was replaced).
    virtual void console_replaced(std::size_t /*kept*/) {}
    // The progress bar of a network load: shown with its value out of
    // `maximum`, or hidden.
    virtual void progress_bar(bool /*visible*/, int /*value*/, int /*maximum*/) {}
};

}  // namespace trallis
