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
// `index=N` (a fixed row key; otherwise the next free key of the table).
// Lines that start with '#' and empty lines are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace trallis::mkdb {

struct GrammarRow {
    int level = 1;                 // 1..10: the table commands<level>
    std::int64_t index = 0;        // row key within its table
    std::int64_t ref = 0;          // parent's index, or the device kind at level 1
    std::string command;
    std::string command_desc;
    bool nextlevel = false;
    bool leaf_stmt = false;
    bool nextcmd_same_hierarchy = false;
    std::array<std::string, 4> routvar{};
    std::string commandmode;       // level 1 only: "om" or "cm"
    std::string file;              // where the row was written
    int line = 0;
};

struct ConfigModeVerb {
    std::string command;
    std::string command_desc;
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

    const std::vector<GrammarRow>& rows() const { return rows_; }
    const std::vector<ConfigModeVerb>& verbs() const { return verbs_; }
    const std::vector<DataError>& errors() const { return errors_; }

private:
    struct Open {  // a row still waiting for its children, one per level
        std::size_t row;
        int level;
        bool has_child = false;
    };
    void error(const std::string& file, int line, const std::string& msg);
    void close_to(int level);
    std::int64_t take_index(int level, std::int64_t wanted, const std::string& file, int line);

    std::vector<GrammarRow> rows_;
    std::vector<ConfigModeVerb> verbs_;
    std::vector<DataError> errors_;
    std::vector<Open> open_;
    std::vector<std::size_t> section_roots_;  // rows of the current section's kinds
    std::array<std::vector<std::int64_t>, 11> used_{};  // used keys per table
};

}  // namespace trallis::mkdb
