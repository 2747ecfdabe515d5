// The point at which every lookup of a path (a stat, an lstat, the reading
// of a link, the resolving of a path) asks whether it may go ahead. The
// program's own answer (lookup_seam.cpp) lets every lookup go ahead and
// keeps no state; it is a weak definition, so that a test program links its
// own answer in its place to fail a chosen lookup.
#pragma once

#include <filesystem>

namespace trallis::lookup_seam {

// Asked before each lookup of `path`: an error number to answer it with, as
// the system would, or 0 to look.
int lookup_answer(const std::filesystem::path& path);

}  // namespace trallis::lookup_seam
