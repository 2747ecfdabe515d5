// File names that users type.
#pragma once

#include <string_view>

namespace trallis {

// True for a file name without any folder part: no "/" or "\", no "..", not
// empty. Names that users type for files are taken only in this form.
bool is_plain_file_name(std::string_view name);

}  // namespace trallis
