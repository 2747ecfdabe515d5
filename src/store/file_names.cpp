#include "store/file_names.h"

namespace trallis {

bool is_plain_file_name(std::string_view name) {
    // A name made only of dots names a folder, not a file.
    return name.find_first_not_of('.') != std::string_view::npos && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace trallis
