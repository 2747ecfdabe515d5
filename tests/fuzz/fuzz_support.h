// What the fuzz targets share: one private program folder per process, the
// whole state that a refused load must leave alone, and the checks of the
// configuration text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_target.h"
#include "platform/database.h"
#include "simulation/simulation.h"
#include "support/test_program.h"

namespace trallis::fuzz {

// The program of this process: a copy of the built program folder, opened on
// the default lab at the first call.
test::TestProgram& program();

// Stops the run with a message when `ok` is false. It aborts, as a crash
// would, so that either driver keeps the input that broke it.
void require(bool ok, const std::string& what);

// A digest of every row of every table of the database, in table and row
// order: equal tables give equal digests, and a change of any value, row or
// table a different one (as far as a 64-bit hash tells). The tables are read
// again only when the connection has written a row or changed the schema
// since the last digest. (Reading every table into text for each input made
// the loader targets more than ten times slower.)
std::uint64_t table_digest(Database& db);

// The same over every network table (all but the grammar's) and the bytes of
// the three working texts.
std::uint64_t network_digest(Simulation& sim);

// The bytes of the working configuration texts (committed, candidate and
// its scratch twin); a missing file reads as a mark of its own.
std::string working_texts(const std::filesystem::path& folder);

// Writes the input bytes as a file.
void write_input(const std::filesystem::path& file, std::string_view bytes);

// The input as text.
inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Whether the Begin and End lines of a configuration text pair: no End
// without its Begin, none left open at the end. The text's lines are cut as
// read_lines cuts them, without making them, and read by their kind.
bool blocks_pair(std::string_view text);

}  // namespace trallis::fuzz
