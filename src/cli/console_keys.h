// The keys that the console hands to completion and context help: `?`, Tab
// and Space. The console calls them only while no ping or telnet connection
// is in progress, and `?` only while the delete question is not waiting (the
// console answers that one itself).
//
// Both read the line from the console text (raw_typed_line, typed_line of
// cli/console.h), print through console_append, beep through sim.observer and
// leave cmd_output empty.
#pragma once

namespace trallis {

struct Simulation;

// The `?` key: prints the help list and the prompt with the line typed so
// far. The `?` itself never stays in the line.
void context_help_key(Simulation& sim);

// The Tab (9) and Space (32) keys: completes the last typed word. Returns true
// when the typed key is then to be inserted at the end of the line as usual,
// false when it is to be dropped.
bool completion_key(Simulation& sim, char key);

}  // namespace trallis
