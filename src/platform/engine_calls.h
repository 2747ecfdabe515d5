// The system calls by which the database engine opens, reads, writes, flushes,
// closes and removes its own files (the database, its log, its shared memory,
// its journal, its temporary files), noted as they are answered: the engine
// keeps no answer of its own for some of them, or a later one, or tells a
// failed read as a damaged database, so its failures would otherwise be told
// with the wrong reason.
//
// Each call into the engine starts with nothing noted (forget()), and each
// answer below is of the calls of one kind: a failure of the engine is
// matched to the kind of call it names, so an answer noted of another kind
// of call, or before the call into the engine began, is never taken for its
// reason.
#pragma once

#include <string_view>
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

// Why `file` (named as the engine names it: its full path) could not be
// opened for writing, where the engine went on to open it for reading alone
// and holds it so; kept while the engine holds the file open, and until the
// next forget() after it closed it. None when it holds the file for writing.
// The file is known by its name, whichever connection holds it so: the
// shared memory of a log serves every connection to its database.
[[nodiscard]] std::error_code opened_for_reading_alone(std::string_view file);

// The answer of the removal of the engine's that failed last, while none
// went through since.
[[nodiscard]] std::error_code failed_removal();

// The answers of the engine's reads, writes and flushes of its files that
// failed last; none when none failed.
[[nodiscard]] std::error_code failed_read();
[[nodiscard]] std::error_code failed_write();
[[nodiscard]] std::error_code failed_flush();

}  // namespace trallis::engine_calls
