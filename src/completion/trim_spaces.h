// Collapsing of blanks and tabs in a typed line.
#pragma once

#include <string>

namespace trallis {

// Every run of blanks and tabs between words becomes one blank; those at the
// end vanish; those at the start become one blank when words follow; a line
// of nothing but blanks and tabs becomes "".
std::string Trim_spaces(const std::string& query);

}  // namespace trallis
