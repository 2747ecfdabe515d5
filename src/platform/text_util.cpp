/*
 * Case-blind comparison, splitting, joining, trimming and replacing for single-byte text, plus
 * escaping of free-text lines that would read as markers. Case folding goes through one local
 * helper, so bytes outside A–Z always compare as they are. split is the base of split_at_blanks
 * and words_of, and escape_marker_line and unescape_marker_line share reads_as_marker, so each
 * undoes the other.
 */
#include "platform/text_util.h"

namespace trallis {

namespace {
// Only A–Z is lowered; every other byte, including those above 127, comes back unchanged.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool istarts_with(std::string_view text, std::string_view prefix) {
    return prefix.size() <= text.size() && iequals(text.substr(0, prefix.size()), prefix);
}

bool icontains(std::string_view hay, std::string_view needle) {
    if (needle.size() > hay.size()) return false;
    // Tries each start where the needle still fits; an empty needle matches at the first start, so
    // it is always found.
    for (std::size_t i = 0; i + needle.size() <= hay.size(); ++i)
        if (iequals(hay.substr(i, needle.size()), needle)) return true;
    return false;
}

bool is_alphanumeric(std::string_view s) {
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

std::string to_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lower(c);
    return out;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // Each separator closes a piece and start moves past it: "a,,b" on ',' gives "a", "", "b".
    for (std::size_t pos; (pos = s.find(sep, start)) != std::string_view::npos; start = pos + 1)
        pieces.push_back(s.substr(start, pos - start));
    // The rest after the last separator is always pushed, so a trailing separator gives an empty
    // last piece.
    pieces.push_back(s.substr(start));
    return pieces;
}

std::vector<std::string> split_at_blanks(std::string_view line) {
    std::vector<std::string> words;
    for (std::string_view piece : split(line, ' ')) words.emplace_back(piece);
    return words;
}

std::vector<std::string> words_of(std::string_view line) {
    std::vector<std::string> words;
    for (std::string_view piece : split(line, ' '))
        if (!piece.empty()) words.emplace_back(piece);
    return words;
}

std::string join_words(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string out;
    // Both bounds are checked, so words {a,b,c} with from 1 and the default `to` give "b c", and a
    // `from` past the end gives "".
    for (std::size_t i = from; i < words.size() && i < to; ++i) {
        if (i > from) out += ' ';
        out += words[i];
    }
    return out;
}

std::string trim_blanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    // A text that is empty or all blanks has no first non-blank, and gives an empty string.
    if (first == std::string_view::npos) return {};
    const std::size_t last = s.find_last_not_of(' ');
    return std::string(s.substr(first, last - first + 1));
}

std::string_view trim_leading_blanks(std::string_view s) {
    const std::size_t first = s.find_first_not_of(' ');
    return first == std::string_view::npos ? std::string_view{} : s.substr(first);
}

std::string trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t");
    return std::string(s.substr(b, e - b + 1));
}

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t start = 0;
    // Matches are taken left to right without overlap: "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t pos; (pos = s.find(from, start)) != std::string_view::npos;
         start = pos + from.size()) {
        out.append(s.substr(start, pos - start));
        out.append(to);
    }
    out.append(s.substr(start));
    return out;
}

namespace {

// Only leading blanks are dropped before the comparison; trailing blanks or another letter case
// keep a line from reading as a marker.
bool reads_as_marker(std::string_view line, Markers markers) {
    const std::string_view text = trim_leading_blanks(line);
    for (std::string_view m : markers)
        if (text == m) return true;
    return false;
}

}  // namespace

std::string escape_marker_line(std::string_view line, Markers markers) {
    // With marker "END", the line "  END" is written "   END", and a bare "END" is written " END".
    return reads_as_marker(line, markers) ? " " + std::string(line) : std::string(line);
}

std::string unescape_marker_line(std::string_view line, Markers markers) {
    // The blank is dropped only when the line still reads as a marker, so " text" comes back
    // unchanged.
    if (!line.empty() && line.front() == ' ' && reads_as_marker(line, markers))
        line.remove_prefix(1);
    return std::string(line);
}

}  // namespace trallis
