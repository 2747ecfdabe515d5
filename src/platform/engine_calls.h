// The system calls by which the database engine opens and removes its own
// files (the database, its log, its temporary files), noted as they are
// answered: the engine keeps no answer of its own for some of them, or a
// later one, so its failures would otherwise be told with the wrong reason.
#pragma once

#include <system_error>

namespace trallis::engine_calls {

// Puts the noting calls in the place of the engine's own, once; before the
// first database is opened. An engine that does not make its calls that way
// keeps its own (and its own answers then stand).
void note();

// Forgets what was noted: each call into the engine starts with nothing.
void forget();

// The answer of the open of the engine's that failed last, while none went
// through since. The engine tries a file that it could not open for
// writing once more for reading alone; the answer to the first try is
// kept, as the second (a file not there yet, say) hides why it failed.
[[nodiscard]] std::error_code failed_open();

// Why the file that the engine opened last could not be opened for
// writing, where it went on to open it for reading alone; none otherwise.
[[nodiscard]] std::error_code opened_for_reading_alone();

// The answer of the removal of the engine's that failed last, while none
// went through since.
[[nodiscard]] std::error_code failed_removal();

}  // namespace trallis::engine_calls
