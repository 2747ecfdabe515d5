// The text of the console: everything the learner has seen, lines separated
// by CR LF; the learner types at the end of the last line.
//
// The text only ever grows or shrinks at its end, so the start of the last
// line is kept rather than searched for: reading the current line, appending
// and erasing cost the length of what they touch, never the length of the
// whole text.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace trallis {

class ConsoleText {
public:
    const std::string& str() const { return text_; }
    std::size_t size() const { return text_.size(); }
    bool empty() const { return text_.empty(); }
    // True when the text holds at least one CR LF.
    bool has_line_break() const { return line_start_ > 0; }

    // The last line (the text after the last CR LF).
    std::string_view last_line() const;
    // The line the learner works on: the last line, or the line before it
    // when the last line is empty. `start` receives where it begins.
    std::string_view working_line(std::size_t* start = nullptr) const;

    void append(std::string_view more);
    // Appends the pieces one after the other, making room for all at once.
    void append(std::initializer_list<std::string_view> pieces);
    void replace(std::string text);
    // Cuts the text back to its first `length` characters.
    void truncate(std::size_t length);
    // Deletes the last character as a Backspace at the end does: a CR LF goes
    // as one. Nothing when the text is empty.
    void erase_last();

    // Calls `visit(line)` for each line from the last to the first until it
    // returns true; returns whether one did.
    template <typename Visit>
    bool find_line_backwards(Visit visit) const {
        std::size_t end = text_.size();
        std::size_t start = line_start_;
        for (;;) {
            if (visit(std::string_view(text_).substr(start, end - start))) return true;
            if (start == 0) return false;
            end = start - 2;  // before the CR LF that ends the previous line
            start = line_start_before(end);
        }
    }

private:
    // Start of the line that ends at `end` (just after the CR LF before it).
    std::size_t line_start_before(std::size_t end) const;
    void find_line_start();

    std::string text_;
    std::size_t line_start_ = 0;
};

}  // namespace trallis
