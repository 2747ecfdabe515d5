// What a paste puts into the console, which is single-byte text: pasted
// text arrives as Unicode (the desktop's clipboard, or a script written in
// UTF-8), and the console takes each character that has one byte of its own.
#pragma once

#include <string>
#include <string_view>

namespace trallis {

// The console's bytes for `utf8`: a character up to U+00FF is its own byte
// (U+00E9 is the byte E9), a line or paragraph separator (U+2028, U+2029)
// is a line feed, and any other character is left out, as is a malformed
// UTF-8 sequence.
[[nodiscard]] std::string pasted_bytes(std::string_view utf8);

}  // namespace trallis
