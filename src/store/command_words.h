// The words of a typed command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trallis {

// The words of a line split at blanks; runs of blanks give no empty words.
std::vector<std::string> split_words(std::string_view line);

// True for a file name without any folder part: no "/" or "\", no "..", not
// empty. Names that users type for files are taken only in this form.
bool is_plain_file_name(std::string_view name);

}  // namespace trallis
