// Small text functions for single-byte text (ASCII letter case only).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace trallis {

// The line break of console and configuration text.
inline constexpr std::string_view kCrLf = "\r\n";

// Equal without regard to ASCII letter case.
bool iequals(std::string_view a, std::string_view b);
// True when `text` begins with `prefix` without regard to ASCII letter case.
bool istarts_with(std::string_view text, std::string_view prefix);
// True when `needle` occurs in `hay` without regard to ASCII letter case.
bool icontains(std::string_view hay, std::string_view needle);
// True when every character is an ASCII letter or digit (also for "").
bool is_alphanumeric(std::string_view s);
// The text in ASCII lower case.
std::string to_lower(std::string_view s);
// The pieces between every `sep` (n separators give n+1 pieces; "" gives one
// empty piece). The views point into `s`.
std::vector<std::string_view> split(std::string_view s, char sep);
// The pieces between single blanks: n blanks give n+1 words, "" one empty word.
std::vector<std::string> split_at_blanks(std::string_view line);
// The words of a line: the non-empty pieces between blanks.
std::vector<std::string> words_of(std::string_view line);
// Words [from, to) joined by single blanks (`to` past the end: to the end).
std::string join_words(const std::vector<std::string>& words, std::size_t from = 0,
                       std::size_t to = std::string::npos);
// Without leading and trailing blanks and tabs.
std::string trim(std::string_view s);
// Without leading and trailing blanks (tabs are kept).
std::string trim_blanks(std::string_view s);
// Without leading blanks.
std::string_view trim_leading_blanks(std::string_view s);
// Every occurrence of `from` (not empty) replaced by `to`.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);

// A line of free text (a description) in a file whose reader stops at marker
// lines: a line that reads as one of `markers` after its leading blanks is
// written with one more blank in front, and read back with one blank less,
// so that every line comes back as it was written.
using Markers = std::initializer_list<std::string_view>;
std::string escape_marker_line(std::string_view line, Markers markers);
std::string unescape_marker_line(std::string_view line, Markers markers);

}  // namespace trallis
