// The point at which the file readers ask whether a read may go ahead. The
// program's own answer (read_seam.cpp) lets every read go ahead and keeps no
// state; it is a weak definition, so that a test program links its own
// answer in its place to fail a chosen read.
#pragma once

#include <filesystem>

namespace trallis::read_seam {

// Asked before each whole-file read, once the file is open: an error number
// to fail the read with, as the system would answer it, or 0 to read.
int read_answer(const std::filesystem::path& file);

}  // namespace trallis::read_seam
