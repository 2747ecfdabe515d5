// Single-byte text files with CR LF line ends.
//
// Reading accepts CR LF or LF; bytes pass through unchanged. Every rewrite
// goes through a scratch file in the same folder and a rename, so a crash
// never leaves half a file behind.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace trallis {

// The lines of a file without their line ends; an empty list when the file
// is missing or unreadable (callers that must tell the two apart use exists()).
std::vector<std::string> read_lines(const std::filesystem::path& file);
// The lines of a text held in memory, read as read_lines reads a file.
std::vector<std::string> lines_of(const std::string& bytes);
// The whole file as bytes; empty when missing.
std::string read_text(const std::filesystem::path& file);

// Writes the lines, each followed by CR LF, replacing the file atomically.
// Returns false when the file could not be written (the old file stays).
bool write_lines(const std::filesystem::path& file, const std::vector<std::string>& lines);
// Writes the bytes as they are, replacing the file atomically.
bool write_text(const std::filesystem::path& file, const std::string& bytes);
// As write_text and write_lines, but a file that already holds exactly these
// bytes is left alone.
bool rewrite_text(const std::filesystem::path& file, const std::string& bytes);
bool rewrite_lines(const std::filesystem::path& file, const std::vector<std::string>& lines);
// Copies a file over another atomically; false when the source is missing.
bool copy_text_file(const std::filesystem::path& from, const std::filesystem::path& to);

// Throws std::filesystem::filesystem_error naming `file` when a write
// reported failure, so that the command that wrote it fails as a whole.
void check_written(bool written, const std::filesystem::path& file);

// Removes the scratch files that an interrupted rewrite left in `folder` (not
// in its subfolders); a scratch file of a process still running stays.
void remove_scratch_files(const std::filesystem::path& folder);

// Joins lines with CR LF between them (no line end after the last).
std::string join_crlf(const std::vector<std::string>& lines);

}  // namespace trallis
