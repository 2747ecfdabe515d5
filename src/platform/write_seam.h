// The points at which the file writers ask whether a step may go ahead, and
// tell what they did. The program's own answers (write_seam.cpp) let every
// step go ahead, note nothing and keep no state; they are weak definitions,
// so that a test program links its own answers in their place to fail a
// chosen rename or to trace the flushes and renames.
#pragma once

#include <filesystem>
#include <string_view>

namespace trallis::write_seam {

// Asked before each write, flush and removal; false makes it fail (with
// fault_error()), as if the writing process had stopped.
bool may_write();
// Asked before each rename of rename_file; false makes it fail with
// fault_error().
bool may_rename();
// The error number that a write or rename refused above fails with, as the
// system would answer it (EIO unless a test chose another).
int fault_error();
// Asked before each flush (of a folder when `folder`): an error number to
// answer it with in place of the system's, or 0 to flush.
int flush_answer(bool folder);
// Asked after each close of a file that a writer wrote: an error number to
// answer that close with in place of the system's (the file is closed all
// the same), or 0 for the system's own answer.
int close_answer();
// False to write as on a file system that makes no unnamed files (the
// writers then make each file under its name and lock it at once).
bool unnamed_files();
// The token that every scratch name gets in place of a random one, so that a
// test knows the names before they are made; empty: random tokens.
std::string_view fixed_token();
// Told of each flush ("flush", the file; "flush folder", the folder), each
// rename ("rename", from, to) and each removal ("remove", the file), in
// order, before it is done, and of each new file just after it was made
// ("created", the file, unnamed yet where the file system allows), before
// its writer locks it.
void note(std::string_view what, const std::filesystem::path& path,
          const std::filesystem::path& to = {});

}  // namespace trallis::write_seam
