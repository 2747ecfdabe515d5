// Value checks of the placeholder words of the grammar.
#pragma once

#include <string_view>

namespace trallis {

// True for every placeholder word ("<host-name>", "<address>", ...) that the
// value checks know; the build tool refuses grammar rows with any other.
bool is_placeholder_word(std::string_view word);

}  // namespace trallis
