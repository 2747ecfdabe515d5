// The grammar as an indented text tree, and its rows for the grammar tables.
//
// A grammar file holds sections; a section header names the device kinds and
// the mode of its first-level rows:
//
//     [router switch om]
//     show next : Show information about the system
//         interfaces next : Show interface information
//             end_cmd : carriage return
//             terse : Display terse output
//
// Each further four blanks of indent is one level deeper (at most ten). A row
// is the command word, its attributes, then " : " and the help description.
// Attributes: `next` (the row has children: required exactly when it has
// them), `leaf` (edit may not enter it), `same` (the next word stays on the
// same configuration line), `vars=a,b` (up to four configuration variables),
// `kinds=router,pc` (the row and its subtree exist only for these of the
// kinds its parent exists for), `index=N` (a fixed row key for the row's
// first copy; otherwise the next free key of the table).
//
// Operational rows (sections marked `om`) change no configuration: every one
// is a leaf statement (the flag is implied), and `same` and `vars` are
// refused there, because either would make an operational line write the
// configuration text or mark it changed.
//
// Lines that start with '#' and empty lines are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "grammar/grammar_row.h"
#include "simulation/cli_mode.h"
#include "simulation/device_kind.h"

namespace trallis::mkdb {

// A grammar row as the builder reads it: the table row, the table it goes
// into and where the text wrote it.
struct SourceRow : GrammarRow {
    int level = 1;                 // 1..10: the table commands<level>
    CliMode mode = CliMode::Operational;   // the mode of the row's tree, at every level
    DeviceKind kind = DeviceKind::Router;  // the device kind of the row's tree
    std::string file;              // where the row was written
    int line = 0;
};

// The commands of a chain of rows joined by blanks.
std::string joined_commands(const std::vector<const SourceRow*>& path);

struct ConfigModeVerb {
    std::string command;
    std::string command_desc;
    std::string file;
    int line = 0;
};

// A refusal of the data, naming the file and line.
struct DataError {
    std::string file;
    int line = 0;
    std::string message;
    std::string text() const;
};

class GrammarBuilder {
public:
    // Reads one grammar file; problems are added to errors().
    void add_file(const std::string& path);
    // Parses grammar text (the tests feed it directly).
    void add_text(const std::string& name, const std::string& text);
    // Reads the configuration-mode verbs: "verb : description" per line.
    void add_configmode_text(const std::string& name, const std::string& text);
    // Checks the whole grammar once every file is read: siblings that a typed
    // word can never tell apart, misplaced end markers, and the verbs.
    void check_whole_grammar();

    const std::vector<SourceRow>& rows() const { return rows_; }
    const std::vector<ConfigModeVerb>& verbs() const { return verbs_; }
    const std::vector<DataError>& errors() const { return errors_; }

private:
    struct Open {  // a row still waiting for its children, one per level
        int level = 0;
        bool nextlevel = false;
        std::vector<DeviceKind> kinds;      // the kinds the row exists for
        std::vector<std::size_t> copies;    // its row per kind, in `kinds` order
        std::vector<bool> has_child;        // per kind
    };
    // Where add_text stands in its text: the line, the section's device kinds
    // and mode, and the row above. Under a header that names no mode (refused)
    // the rows are checked as configuration rows.
    struct Reading {
        std::string file;
        int line = 0;
        std::vector<DeviceKind> kinds;
        CliMode mode = CliMode::Configuration;
        int prev_level = 0;
        bool prev_next = false;
    };
    // A row as its line gives it, with the attributes that place its copies.
    struct ReadRow {
        SourceRow row;
        std::int64_t wanted_index = 0;  // index=, 0 for the next free key
        bool has_kinds = false;         // kinds= was given
        std::vector<DeviceKind> kinds;  // the kinds it named
    };
    void error(const std::string& file, int line, const std::string& msg);
    void error(const Reading& at, const std::string& msg);
    void end_section(Reading& at);
    void read_section_header(Reading& at, const std::string& t);
    void read_row_line(Reading& at, const std::string& raw, const std::string& t);
    std::optional<int> row_level(const Reading& at, const std::string& raw);
    std::optional<ReadRow> read_row(const Reading& at, const std::string& t, int level);
    void read_attribute(const Reading& at, const std::string& a, ReadRow& read);
    void read_variables(const Reading& at, std::string_view list, SourceRow& row);
    void check_row(const Reading& at, SourceRow& row);
    std::vector<DeviceKind> row_kinds(const Reading& at, const Open* parent, const ReadRow& read);
    void add_copies(const Reading& at, const ReadRow& read);
    void close_to(int level);
    std::int16_t take_index(int level, std::int64_t wanted, const std::string& file, int line);

    std::vector<SourceRow> rows_;
    std::vector<ConfigModeVerb> verbs_;
    std::vector<DataError> errors_;
    std::vector<Open> open_;
    std::array<std::vector<std::int64_t>, 11> used_{};  // used keys per table
};

}  // namespace trallis::mkdb
