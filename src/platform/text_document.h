// A text file held in memory as its lines and kept in step with the file: it
// is read once (and again only when something else replaced or changed the
// file, or its identity cannot be looked up), edited in memory, and written
// back whole through a scratch file and a rename only when its bytes
// changed. What the file holds is known from the last read or write here and
// the edits since, never by reading the file back.
//
// The file has a twin, a second file that holds the same bytes whenever the
// document is written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_identity.h"
#include "platform/outcome.h"

namespace trallis {

class TextDocument {
public:
    // The lines of `file` as the document holds them, edits included.
    const std::vector<std::string>& lines(const std::filesystem::path& file);

    // Edits of the lines, kept until they are written or taken back.
    void replace_line(std::size_t at, std::string line);
    void insert_line(std::size_t at, std::string line);
    // True when edits wait to be written.
    [[nodiscard]] bool edited() const { return !undo_.empty(); }
    // Takes back every edit not yet written.
    void take_back();

    // Writes the lines into `file` and `twin` unless `file` holds their bytes
    // already. A failure when the files could not be replaced: both are as
    // they were then, and the edits wait still.
    Outcome<void> write(const std::filesystem::path& file, const std::filesystem::path& twin);

private:
    struct Undo {
        std::size_t at;
        bool inserted;     // the line at `at` was inserted: it goes
        std::string line;  // else the line that stood at `at`
    };

    // True when the lines, written, would change the file's bytes.
    [[nodiscard]] bool changes_the_file() const;

    std::vector<std::string> lines_;
    // The file holds lines_ as last read or written here, each ended by CR LF
    // (a file read with other line ends is written again at the next edit).
    bool file_holds_lines_ = false;
    FileIdentity identity_;
    bool loaded_ = false;
    std::vector<Undo> undo_;  // the edits not yet written, oldest first
};

}  // namespace trallis
