/*
 * Splits a typed line into words at space characters, and checks that a typed file name has no
 * folder part.
 */
#include "store/command_words.h"

namespace trallis {

std::vector<std::string> split_words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        // Only ' ' separates words, so a tab stays inside one; "  ab  c " gives "ab" and "c".
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

bool is_plain_file_name(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace trallis
