// One-line descriptions of the main window's menu entries, shown in its
// status bar while an entry is highlighted.
#pragma once

#include <string>

namespace trallis::shell {

// The tip of a menu entry by its caption as the menu shows it (exact, with
// case and the "&" access-key marks); the empty text for any other caption.
std::string menu_help_text(const std::string& caption);

}  // namespace trallis::shell
