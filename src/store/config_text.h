// The configuration text: one block per device of nested "Begin <words>" ...
// "End" blocks holding "name = value" lines, and the operations that read and
// write its variables. The candidate text is jconfig_tmp.jcf, held in memory
// (sim.config.candidate_text); every change is written into it and its scratch twin
// jconfig_tmp1.jcf, so that both hold the same text between operations.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.h"

namespace trallis {

struct Simulation;
struct GrammarRow;
class FileSet;

// The working files of the configuration text.
inline constexpr const char* kCandidateText = "jconfig_tmp.jcf";
inline constexpr const char* kScratchText = "jconfig_tmp1.jcf";
inline constexpr const char* kCommittedText = "jconfig_pmt.jcf";
inline constexpr const char* kRollbackText = "jconfig_roolback.jcf";
inline constexpr const char* kDefaultText = "jconfig_def.jcf";
inline constexpr const char* kStatementText = "config_stmt.txt";

// ---- lines ------------------------------------------------------------------

enum class LineKind { block, end, comment, variable };
// By substring, with regard to case: "Begin", else "End", else a double quote.
LineKind line_kind(std::string_view line);
// The words of a block line: the text after "Begin", trimmed.
std::string block_words(std::string_view line);
// Name and value of a variable line: the text before the first "=", and the
// text after the first " = " up to a closing ";", both trimmed.
std::string variable_name(std::string_view line);
std::string variable_value(std::string_view line);
// The blanks that a line starts with.
std::string indentation(std::string_view line);
// A line of the text: `text` after `blanks` blanks.
std::string indented(std::size_t blanks, std::string_view text);

// ---- the path search ------------------------------------------------------

// Where a block path lies in one device's block.
struct BlockSearch {
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    std::size_t device_line = npos;  // "Begin " + device
    std::size_t target = npos;       // the target's Begin line; npos when not found
    std::vector<std::size_t> on_the_way;  // block lines entered, the target's included
    bool found() const { return target != npos; }
};

// Looks for `path` (block words joined by blanks) in the block of `device`.
// A block is entered when its path so far occurs in `path` and its last word
// is the word of `path` at the same position (both without regard to case),
// so "ge-0/0/1" is never taken for "ge-0/0/10". Once an entered block closes,
// the path is not in the text. An empty path is never found. Reads no line
// past the target, or past the block that closes without it.
BlockSearch search_block(const std::vector<std::string>& lines, std::string_view device,
                         std::string_view path);

// Appends the block lines that the search entered to sim.statement.hierarchy_lines.
void collect_on_the_way(Simulation& sim, const std::vector<std::string>& lines,
                        const BlockSearch& s);

// The own lines of a found block: from the line after its Begin line up to,
// not including, the first block or end line. Returns that line's position.
std::size_t own_lines_end(const std::vector<std::string>& lines, std::size_t target);
// The End line that closes the block opened at `begin` (lines.size() if none).
std::size_t block_end(const std::vector<std::string>& lines, std::size_t begin);

// ---- operations on the candidate text -----------------------------------

// router_vbles := the row's routvar1..routvar4 ("" for none).
void find_rout_vbles(Simulation& sim, const GrammarRow& row);

// Writes each named variable with `value`, the text of the statement's value
// (blanks only from a bracket group), into the block at `search_string` of
// the active device; a value holding blanks is written between "[" and "]".
// A rewritten line goes to hierarchy_lines and sets render_hierarchy_pending
// and config_changed; a missing variable is inserted as the block's last own
// line.
void config_modify(Simulation& sim, const std::array<std::string, 4>& vbles,
                   const std::string& search_string, const std::string& value);

// Writes "name = up U, down D" (U the third word from the end of the typed
// line, D the last) into the block at `search_string`, child blocks included.
void config_modify_exception_cmds(Simulation& sim, const std::string& cmd_typed,
                                  const std::string& search_string, const std::string& vble);

// The value of a variable among the own lines of the block at `search_string`
// of the active device's candidate text; "" when there is none.
std::string show_search_rvble(Simulation& sim, const std::string& vble,
                              const std::string& search_string);
// The same over configuration text already read, for `device`.
std::string search_rvble(const std::vector<std::string>& lines, std::string_view device,
                         const std::string& vble, const std::string& search_string);

// True when the first named variable of the block holds `value` (with regard to
// case), or when no variable is named.
bool config_rename_check(Simulation& sim, const std::array<std::string, 4>& vbles,
                         const std::string& search_string, const std::string& value);

// The speed of an interface of the active device in the committed text: the
// variable named speed anywhere inside the interface's block ("unassigned"
// when it has none or no value).
std::string get_interface_speed(Simulation& sim, const std::string& interface_name);
// The same over configuration text already read, for `device`.
std::string interface_speed(const std::vector<std::string>& lines, std::string_view device,
                            std::string_view interface_name);

// Writes `lines` into the candidate text and its scratch twin, or into
// neither: fails, with both as they were, when one could not be written; the
// reason gives the system's words, and names any text that could not be put
// back as it was.
Outcome<void> write_candidate_texts(Simulation& sim, const std::vector<std::string>& lines);
// Stages `lines` for the candidate text and its scratch twin in `texts`, for
// an operation that replaces them together with other files or tables.
Outcome<void> stage_candidate_texts(Simulation& sim, FileSet& texts,
                                    const std::vector<std::string>& lines);

// ---- the candidate text in memory --------------------------------------------

// The candidate text's lines, the edits of the statement being walked
// included.
const std::vector<std::string>& candidate_lines(Simulation& sim);

// Writes the candidate text's edits into it and its twin, when they changed
// its bytes; throws std::filesystem::filesystem_error when it could not.
void save_candidate_text(Simulation& sim);

// The candidate text's edits of one statement: while this lives they wait in
// memory (save_candidate_text writes them when the statement is accepted),
// and whatever was not written when it ends is taken back. Outside a
// statement each operation writes its edits at once.
class StatementEdits {
public:
    explicit StatementEdits(Simulation& sim);
    ~StatementEdits();
    StatementEdits(const StatementEdits&) = delete;
    StatementEdits& operator=(const StatementEdits&) = delete;

private:
    Simulation& sim_;
    bool held_before_;
};

}  // namespace trallis
