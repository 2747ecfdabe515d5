/*
 * Keeps three indexes over the console text: line starts, wrap positions and cumulative row
 * counts. changed_from cuts all three back to the point a change can reach, and count_rows_from
 * wraps the lines again from there, measuring each row with row_end. Lookups binary-search
 * rows_through_, starts_ and a line's slice of wraps_. Until set_metrics gives a width, every line
 * is one row.
 */
#include "ui/console_rows.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>

namespace trallis::ui {

ConsoleRows::ConsoleRows(const std::string& text) : text_(text) { changed_from(0); }

void ConsoleRows::set_metrics(const Metrics& metrics) {
    metrics_ = metrics;
    // starts_ is kept because line breaks do not depend on the font; only the rows are counted
    // again.
    widest_ = *std::max_element(metrics.advance.begin(), metrics.advance.end());
    rows_through_.clear();
    wraps_.clear();
    count_rows_from(0);
}

void ConsoleRows::changed_from(std::size_t kept) {
    kept = std::min({kept, indexed_, text_.size()});
    // The line holding `kept` may have changed after it; the lines before it
    // have not.
    const std::size_t line = line_of(kept);
    // Nor have the rows of that line before the row ahead of the one that
    // holds `kept`: a change can pull a word back onto the row above, no
    // further. Its wrapping goes on from there.
    const std::size_t first_wrap = first_row(line) - line;
    // End of this line's slice of wraps_; a line not yet counted has none, so the slice is empty.
    const std::size_t wraps_through =
        line < rows_through_.size() ? rows_through_[line] - line - 1 : first_wrap;
    const auto line_wraps = wraps_.begin() + static_cast<std::ptrdiff_t>(first_wrap);
    // The row of the line that holds kept is the number of the line's wraps at or before it. Line
    // at 100 with wraps 140 and 180, kept 185: row 2, so wrap 140 is kept and wrapping resumes at
    // 140.
    const std::size_t row_in_line = static_cast<std::size_t>(
        std::upper_bound(line_wraps, wraps_.begin() + static_cast<std::ptrdiff_t>(wraps_through),
                         kept) -
        line_wraps);
    const std::size_t rows_kept = row_in_line > 0 ? row_in_line - 1 : 0;
    wraps_.resize(first_wrap + rows_kept);
    const std::size_t resume = rows_kept > 0 ? wraps_.back() : starts_[line];

    starts_.resize(line + 1);
    const char* data = text_.data();
    const std::size_t size = text_.size();
    // Scans only from the changed line on; a text ending in LF gets a start equal to its size, an
    // empty last line.
    for (std::size_t pos = starts_.back(); pos < size;) {
        const void* lf = std::memchr(data + pos, '\n', size - pos);
        if (!lf) break;
        pos = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
        starts_.push_back(pos);
    }
    rows_through_.resize(line);
    count_rows_from(line, resume);
    indexed_ = size;
}

void ConsoleRows::count_rows_from(std::size_t line, std::optional<std::size_t> resume) {
    assert(rows_through_.size() == line);
    for (std::size_t i = line; i < starts_.size(); ++i) {
        wrap_line(i, i == line && resume ? *resume : starts_[i]);
        rows_through_.push_back(wraps_.size() + i + 1);
    }
}

void ConsoleRows::wrap_line(std::size_t line, std::size_t from) {
    const std::size_t end = line_end(line);
    // Most lines are shorter than the row: they need no measuring.
    if (from == starts_[line] && surely_fits(from, end)) return;
    for (from = row_end(from, end); from < end; from = row_end(from, end)) wraps_.push_back(from);
}

std::size_t ConsoleRows::line_end(std::size_t line) const {
    const std::size_t end = line + 1 < starts_.size() ? starts_[line + 1] - 1 : text_.size();
    return std::min(end, text_.size());  // a text cut short without a word to the box
}

bool ConsoleRows::surely_fits(std::size_t begin, std::size_t end) const {
    if (end <= begin) return true;
    const std::size_t length = end - begin;
    // Tabs are excluded because their width depends on where they fall. With widest 8 and width
    // 640, a line of up to 80 characters passes unmeasured.
    return static_cast<double>(length) * widest_ <= metrics_.width &&
           !std::memchr(text_.data() + begin, '\t', length);
}

double ConsoleRows::advance_at(std::size_t offset, double x) const {
    const unsigned char c = static_cast<unsigned char>(text_[offset]);
    // At x 100 with stops of 80 the tab takes 60; at x 160 it takes a full 80.
    if (c == '\t') return (std::floor(x / metrics_.tab_stop) + 1) * metrics_.tab_stop - x;
    if (c == '\r') return 0;
    return metrics_.advance[c];
}

std::size_t ConsoleRows::row_end(std::size_t from, std::size_t end) const {
    if (metrics_.width <= 0) return end;
    double x = 0;
    std::size_t last_break = from;  // the last place the row may break
    for (std::size_t i = from; i < end; ++i) {
        const char c = text_[i];
        x += advance_at(i, x);
        // Blanks only record a break and never end a row, so they hang past the edge.
        if (c == ' ' || c == '\t') {
            last_break = i + 1;
            continue;
        }
        // i > from keeps at least one character per row; with no break since from, the row ends
        // before the character that overflowed.
        if (x > metrics_.width && i > from) return last_break > from ? last_break : i;
        if (c == '-' && i + 1 < end && !std::isdigit(static_cast<unsigned char>(text_[i + 1])))
            last_break = i + 1;
    }
    return end;
}

ConsoleRows::Row ConsoleRows::row(std::size_t index) const {
    assert(index < row_count());
    const std::size_t line = static_cast<std::size_t>(
        std::upper_bound(rows_through_.begin(), rows_through_.end(), index) -
        rows_through_.begin());
    // The row's wraps: those of the rows before it in the line, and its own.
    const std::size_t k = index - first_row(line);
    // The line's slice of wraps_ starts at first_row(line) - line; row k begins at the wrap before
    // this index and ends at this one.
    const std::size_t wrap = first_row(line) - line + k;
    const bool last = index + 1 == rows_through_[line];
    return {k == 0 ? starts_[line] : wraps_[wrap - 1], last ? line_end(line) : wraps_[wrap], line};
}

std::size_t ConsoleRows::line_of(std::size_t offset) const {
    return static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), offset) -
                                    starts_.begin() - 1);
}

std::size_t ConsoleRows::row_of(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    const std::size_t line = line_of(offset);
    const auto first = wraps_.begin() + static_cast<std::ptrdiff_t>(first_row(line) - line);
    const auto last = wraps_.begin() + static_cast<std::ptrdiff_t>(rows_through_[line] - line - 1);
    // upper_bound puts an offset equal to a wrap on the row that begins there.
    return first_row(line) +
           static_cast<std::size_t>(std::upper_bound(first, last, offset) - first);
}

double ConsoleRows::x_of(const Row& row, std::size_t offset) const {
    double x = 0;
    for (std::size_t i = row.begin; i < std::min(offset, row.end); ++i) x += advance_at(i, x);
    return x;
}

std::size_t ConsoleRows::offset_at(const Row& row, double x) const {
    double left = 0;
    for (std::size_t i = row.begin; i < row.end; ++i) {
        const double w = advance_at(i, left);
        // A point left of a character's midpoint lands before it; past the last character the
        // answer is row.end.
        if (x < left + w / 2) return i;
        left += w;
    }
    return row.end;
}

}  // namespace trallis::ui
