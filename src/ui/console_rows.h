// Where the rows of the console box fall: the console text split at its line
// breaks, each line wrapped at the box's width the way the box paints it.
//
// The text belongs to the console model; this keeps only where each line
// starts, where each of its rows after the first starts, and how many rows
// the lines take up to it. The console text only changes at its end, so
// after a change the rows are wrapped again from the row before the one
// where the change begins: a change costs the length of what changed, also
// on one long line, and finding a row or the row of a place is a binary
// search, whatever the length of the text.
//
// Lines end at LF; a CR takes no room and is not shown. A line wraps at the
// last place that fits where a text box would wrap it: after a blank (blanks
// at the end of a row hang past its edge) or after a hyphen that no digit
// follows ("ge-0/0/0" stays whole); when a word alone is wider than the row,
// after the last character that fits. A row holds at least one character.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace trallis::ui {

class ConsoleRows {
public:
    struct Metrics {
        // Width of each single-byte character; a tab moves to the next
        // multiple of `tab_stop`, counted from the row's left edge.
        std::array<double, 256> advance{};
        double tab_stop = 80;
        // Room for a row; 0 or less wraps nothing.
        double width = 0;
    };

    // A row: the characters [begin, end) of the text, on line `line`.
    struct Row {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t line = 0;
    };

    explicit ConsoleRows(const std::string& text);

    // Wraps every line again (a new width or font).
    void set_metrics(const Metrics& metrics);
    const Metrics& metrics() const { return metrics_; }
    // The text is as it was up to `kept` (0: replaced whole).
    void changed_from(std::size_t kept);
    // The text has grown at its end.
    void appended() { changed_from(indexed_); }
    // The length of the text when it was last indexed.
    std::size_t indexed_length() const { return indexed_; }

    std::size_t line_count() const { return starts_.size(); }
    std::size_t row_count() const { return rows_through_.back(); }
    std::size_t line_begin(std::size_t line) const { return starts_[line]; }
    // End of the line's characters, before its LF.
    std::size_t line_end(std::size_t line) const;
    // The first row of `line`.
    std::size_t first_row(std::size_t line) const {
        return line == 0 ? 0 : rows_through_[line - 1];
    }

    [[nodiscard]] Row row(std::size_t index) const;
    // The line that holds the character at `offset`.
    [[nodiscard]] std::size_t line_of(std::size_t offset) const;
    // The row that holds the character at `offset` (the text's end: the last row).
    [[nodiscard]] std::size_t row_of(std::size_t offset) const;
    // Distance from the row's left edge to where `offset` (within the row) begins.
    [[nodiscard]] double x_of(const Row& row, std::size_t offset) const;
    // The place between two characters of the row nearest to `x`.
    [[nodiscard]] std::size_t offset_at(const Row& row, double x) const;

    // Walks the row's characters left to right: visit(offset, x, width) for
    // each that is drawn (a tab reports the room it takes, a CR nothing).
    template <typename Visit>
    void for_each_character(const Row& row, Visit visit) const {
        double x = 0;
        for (std::size_t i = row.begin; i < row.end; ++i) {
            const double w = advance_at(i, x);
            if (text_[i] != '\r') visit(i, x, w);
            x += w;
        }
    }

private:
    // Width of the character at `offset` when it begins at `x`.
    double advance_at(std::size_t offset, double x) const;
    // End of the row of `line` that begins at `from`.
    std::size_t row_end(std::size_t from, std::size_t line_end) const;
    // Records where the rows of `line` after the one that begins at `from`
    // begin.
    void wrap_line(std::size_t line, std::size_t from);
    // Whether the characters [begin, end) surely fit on one row, told
    // without measuring each.
    bool surely_fits(std::size_t begin, std::size_t end) const;
    // Wraps the lines from `line` on; that line from `resume` when given (a
    // row begin whose earlier wraps are recorded).
    void count_rows_from(std::size_t line, std::optional<std::size_t> resume = std::nullopt);

    const std::string& text_;
    Metrics metrics_;
    double widest_ = 0;                        // the widest character but the tab
    std::size_t indexed_ = 0;                  // length of the text when last indexed
    std::vector<std::size_t> starts_{0};       // first character of each line
    std::vector<std::size_t> rows_through_{};  // rows of the lines up to each one, inclusive
    // Where each row that is not the first of its line begins, in order: the
    // rows of a line are its start and the wraps before its own rows
    // through the line (first_row(line) - line of them before it).
    std::vector<std::size_t> wraps_;
};

}  // namespace trallis::ui
