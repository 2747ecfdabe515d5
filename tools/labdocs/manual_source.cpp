/*
 * Reads a manual's text source into a ManualSource, one line at a time, and helps split console
 * lines, running text and table rows into their parts. SourceReader keeps the result and a pointer
 * to the one block that later lines may still extend. add closes that block, appends a new one and
 * may open it. take sends each line either to add or into the open paragraph, bullet, console or
 * table block. A blank line closes the open block. The first malformed line stops reading and
 * leaves a file:line message in the caller's string.
 */
#include "manual_source.h"

#include <algorithm>

#include "platform/text_file.h"
#include "platform/text_util.h"

namespace trallis::labdocs {

namespace {

bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// "12. " and the like: a numbered step.
bool is_numbered_step(std::string_view line) {
    // Counts leading digits, then needs ". " right after them: "12. Save" is a step, while "12.5
    // volts" and ". x" are not.
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
    return digits > 0 && line.substr(digits, 2) == ". ";
}

class SourceReader {
public:
    SourceReader(const std::filesystem::path& file, std::string& error)
        : file_(file), error_(error) {}

    std::optional<ManualSource> read() {
        const Outcome<std::string> bytes = read_text_checked(file_);
        if (!bytes) return fail(0, "cannot read the source: " + bytes.failure().reason);
        const auto lines = lines_of(*bytes);
        if (lines.empty()) return fail(0, "empty source");
        for (std::size_t n = 0; n < lines.size(); ++n)
            if (!take(lines[n], n)) return std::nullopt;
        end_text();
        return std::move(out_);
    }

private:
    // n counts from zero, so the message shows n + 1. It returns none, which take casts to false
    // so reading stops.
    std::optional<ManualSource> fail(std::size_t n, const std::string& what) {
        error_ = file_.string() + ":" + std::to_string(n + 1) + ": " + what;
        return std::nullopt;
    }

    // The order of the checks matters. Directives, table rows, headings and console lines are
    // matched before the backquote check, so only running text must pair its backquotes.
    bool take(const std::string& line, std::size_t n) {
        if (starts_with(line, "%title ")) {
            out_.title = trim(line.substr(7));
            return true;
        }
        if (starts_with(line, "%subtitle ")) {
            out_.subtitle = trim(line.substr(10));
            return true;
        }
        if (starts_with(line, "%figure ")) {
            const std::string name = trim(line.substr(8));
            if (name.empty()) return static_cast<bool>(fail(n, "figure without a name"));
            return add(Block::Kind::figure, "", name);
        }
        if (starts_with(line, "%address ") || starts_with(line, "%port ")) {
            const auto words = split_at_blanks(line.substr(1));
            const std::size_t wanted = words[0] == "address" ? 4 : 3;
            if (words.size() != wanted)
                return static_cast<bool>(fail(n, "expected '%" + words[0] + " DEVICE PORT" +
                                                     (wanted == 4 ? " ADDRESS/LENGTH'" : "'")));
            return add(Block::Kind::network_note, "", trim(line.substr(1)));
        }
        if (starts_with(line, "| ")) return add_row(line);
        if (starts_with(line, "### ")) return add(Block::Kind::heading, "", trim(line.substr(4)));
        if (starts_with(line, "## ")) return add_titled(Block::Kind::section, line.substr(3), n);
        if (starts_with(line, "# ")) return add_titled(Block::Kind::chapter, line.substr(2), n);
        // A lone ">" adds an empty console line.
        if (starts_with(line, "> ") || line == ">") return add_console(line.size() > 2 ? line.substr(2) : "");
        // Running text: its code spans close on the line that opens them.
        if (std::count(line.begin(), line.end(), '`') % 2 != 0)
            return static_cast<bool>(fail(n, "a code span without its closing backquote"));
        if (starts_with(line, "- ")) return add(Block::Kind::bullet, "", trim(line.substr(2)), true);
        // Only a blank line ends a block without starting one.
        if (trim(line).empty()) {
            end_text();
            return true;
        }
        // add closes whatever is open, so a step never joins the paragraph above it.
        if (is_numbered_step(line)) return add(Block::Kind::paragraph, "", trim(line), true);
        // A bullet item goes on only over indented lines: a line at the margin
        // after a list is the paragraph that follows it.
        const bool indented = line[0] == ' ' || line[0] == '\t';
        // line can't be empty here, since a blank line returned above. An open console or table
        // block is never extended by plain text; the line starts a new paragraph.
        if (open_ && (open_->kind == Block::Kind::paragraph ||
                      (open_->kind == Block::Kind::bullet && indented))) {
            open_->text += " " + trim(line);
            return true;
        }
        return add(Block::Kind::paragraph, "", trim(line), true);
    }

    // "lan | Setting up | notes" splits at the first bar into destination "lan" and heading
    // "Setting up | notes". An empty destination, or one with a blank or an apostrophe, fails.
    bool add_titled(Block::Kind kind, std::string_view rest, std::size_t n) {
        const auto bar = rest.find('|');
        if (bar == std::string_view::npos) return static_cast<bool>(fail(n, "heading without 'DEST |'"));
        const std::string destination = trim(rest.substr(0, bar));
        if (destination.empty() || destination.find(' ') != std::string::npos ||
            destination.find('\'') != std::string::npos)
            return static_cast<bool>(fail(n, "bad destination name '" + destination + "'"));
        return add(kind, destination, trim(rest.substr(bar + 1)));
    }

    // Consecutive console lines join into one block with "\n". A blank line or any other block
    // between them starts a new one.
    bool add_console(const std::string& text) {
        if (open_ && open_->kind == Block::Kind::console) {
            open_->text += "\n" + text;
            return true;
        }
        return add(Block::Kind::console, "", text, true);
    }

    bool add_row(const std::string& row) {
        if (open_ && open_->kind == Block::Kind::table) {
            open_->text += "\n" + row;
            return true;
        }
        return add(Block::Kind::table, "", row, true);
    }

    // open_ is cleared before push_back and set again only after it, to the new last block. It
    // therefore never refers to a block that push_back moved. Blocks added without stays_open,
    // such as headings, figures and notes, take no continuation lines.
    bool add(Block::Kind kind, std::string destination, std::string text, bool stays_open = false) {
        end_text();
        out_.blocks.push_back(Block{kind, std::move(destination), std::move(text)});
        if (stays_open) open_ = &out_.blocks.back();
        return true;
    }

    void end_text() { open_ = nullptr; }

    const std::filesystem::path& file_;
    std::string& error_;
    ManualSource out_;
    Block* open_ = nullptr;
};

}  // namespace

// "user@R2# show ip route" gives prompt "user@R2#", host "R2" and command "show ip route". An
// empty host, "user@#", fails because mark equals kUser.size(), and so does a host with a blank in
// it.
std::optional<PromptLine> prompt_line(std::string_view line) {
    constexpr std::string_view kUser = "user@";
    if (!starts_with(line, kUser)) return std::nullopt;
    const std::size_t mark = line.find_first_of(">#", kUser.size());
    if (mark == std::string_view::npos || mark == kUser.size()) return std::nullopt;
    const std::string_view host = line.substr(kUser.size(), mark - kUser.size());
    if (host.find(' ') != std::string_view::npos) return std::nullopt;
    // The console prints what is typed right after the prompt's mark; a real
    // router's prompt has a blank there, and the manual shows that one too.
    return PromptLine{std::string(line.substr(0, mark + 1)), std::string(host),
                      trim(line.substr(mark + 1))};
}

// Each marker is searched after the one before it. For "Erase? [yes/no] (no) yes" the question
// runs up to and including ") ", and the answer must be a single non-empty word.
std::optional<ReplyLine> reply_line(std::string_view line) {
    const std::size_t choices = line.find("? [");
    if (choices == std::string_view::npos) return std::nullopt;
    const std::size_t fallback = line.find("] (", choices);
    if (fallback == std::string_view::npos) return std::nullopt;
    const std::size_t end = line.find(") ", fallback);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view answer = line.substr(end + 2);
    if (answer.empty() || answer.find(' ') != std::string_view::npos) return std::nullopt;
    return ReplyLine{std::string(line.substr(0, end + 2)), std::string(answer)};
}

// "`show vlans` lists" gives text "show vlans lists" and code {(0, 10)}. A backquote left unclosed
// at the end is dropped and records no span.
RunningText running_text(std::string_view marked) {
    RunningText out;
    std::size_t open = std::string::npos;
    for (const char c : marked) {
        if (c != '`') {
            out.text += c;
        } else if (open == std::string::npos) {
            open = out.text.size();
        } else {
            out.code.emplace_back(open, out.text.size());
            open = std::string::npos;
        }
    }
    return out;
}

// Removes one outer bar on each side after trimming, so "| a | b |" gives {"a", "b"} and "| a || b
// |" gives {"a", "", "b"}.
std::vector<std::string> table_cells(std::string_view row) {
    std::vector<std::string> cells;
    const std::string whole = trim(row);
    std::string_view rest = whole;
    if (starts_with(rest, "|")) rest.remove_prefix(1);
    if (!rest.empty() && rest.back() == '|') rest.remove_suffix(1);
    for (const std::string_view cell : split(rest, '|')) cells.push_back(trim(cell));
    return cells;
}

std::optional<ManualSource> read_manual_source(const std::filesystem::path& file,
                                               std::string& error) {
    return SourceReader(file, error).read();
}

}  // namespace trallis::labdocs
