// The one-second progress timer of the simulator window: the progress of a
// ping or a telnet connection.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

// One tick of the progress timer. Returns the text to append to the console
// ("" for none); stops the timer (through the observer) when the ping ends or
// the telnet connection completes.
std::string progress_tick(Simulation& sim);

// Ends a running ping: its buttons get back their states from before it, the
// timer stops, and no destination is left.
void end_ping(Simulation& sim);

}  // namespace trallis
