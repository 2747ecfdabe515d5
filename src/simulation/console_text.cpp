#include "simulation/console_text.h"

#include <algorithm>

namespace trallis {

std::string_view ConsoleText::last_line() const {
    return std::string_view(text_).substr(line_start_);
}

std::string_view ConsoleText::working_line(std::size_t* start) const {
    std::size_t from = line_start_;
    std::size_t end = text_.size();
    if (from == end && from > 0) {
        end = from - 2;
        from = line_start_before(end);
    }
    if (start) *start = from;
    return std::string_view(text_).substr(from, end - from);
}

std::size_t ConsoleText::line_start_before(std::size_t end) const {
    // The line break that ends the line before: a CR LF ending at or before `end`.
    std::size_t pos = end;
    while (pos >= 2) {
        if (text_[pos - 2] == '\r' && text_[pos - 1] == '\n') return pos;
        --pos;
    }
    return 0;
}

void ConsoleText::find_line_start() { line_start_ = line_start_before(text_.size()); }

void ConsoleText::append(std::string_view more) {
    if (more.empty()) return;
    const std::size_t old_size = text_.size();
    text_.append(more);
    // The last CR LF of the new text, which may begin with the old last character.
    const std::size_t from = old_size > 0 ? old_size - 1 : 0;
    const std::size_t pos = std::string_view(text_).substr(from).rfind("\r\n");
    if (pos != std::string_view::npos) line_start_ = from + pos + 2;
}

void ConsoleText::append(std::initializer_list<std::string_view> pieces) {
    std::size_t more = 0;
    for (std::string_view piece : pieces) more += piece.size();
    // Growing by half at least keeps appending in constant time per character.
    if (text_.size() + more > text_.capacity())
        text_.reserve(std::max(text_.size() + more, text_.capacity() + text_.capacity() / 2));
    for (std::string_view piece : pieces) append(piece);
}

void ConsoleText::replace(std::string text) {
    text_ = std::move(text);
    find_line_start();
}

void ConsoleText::truncate(std::size_t length) {
    if (length >= text_.size()) return;
    text_.resize(length);
    if (line_start_ > text_.size()) find_line_start();
}

void ConsoleText::erase_last() {
    if (text_.empty()) return;
    std::size_t n = 1;
    if (text_.size() >= 2 && text_[text_.size() - 2] == '\r' && text_.back() == '\n') n = 2;
    truncate(text_.size() - n);
}

}  // namespace trallis
