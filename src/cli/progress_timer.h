// The one-second timers of the simulator window: the progress of a ping or a
// telnet connection, and the clock.
#pragma once

#include <string>

#include "platform/clock.h"

namespace trallis {

struct Simulation;

// One tick of the progress timer. Returns the text to append to the console
// ("" for none); stops the timer (through the observer) when the ping ends or
// the telnet connection completes.
std::string progress_tick(Simulation& sim);

// The time of day and the date in the system's formats (the C library's
// locale).
std::string time_text(const TimeOfDay& t);
std::string date_text(const TimeOfDay& t);
// The clock label: the time, five blanks and the date.
std::string clock_text(const TimeOfDay& t);

}  // namespace trallis
