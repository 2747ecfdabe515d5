// The text files that the build lays out in the program folder are laid out as
// the program itself writes such files: every line ended by CR LF, the last
// one included.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/text_file.h"
#include "support/test_program.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

// The configuration texts, table dumps and index and canned-output files of a
// folder (not of its subfolders).
std::vector<fs::path> shipped_text_files(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".jcf" || ext == ".tbl" || ext == ".txt"))
            files.push_back(entry.path());
    }
    return files;
}

// The first fault of the file's line ends, or "" when there is none.
std::string line_end_fault(const std::string& bytes) {
    if (bytes.empty()) return "";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return "a line ended by LF alone at byte " + std::to_string(i);
        if (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))
            return "a CR without LF at byte " + std::to_string(i);
    }
    if (bytes.size() < 2 || bytes.compare(bytes.size() - 2, 2, "\r\n") != 0)
        return "no line end after the last line";
    return "";
}

TEST(ShippedTextFiles, EveryLineEndsWithCrLf) {
    const fs::path program = test::built_program_folder();
    std::vector<fs::path> files = shipped_text_files(program);
    for (const fs::path& f : shipped_text_files(program / "labs")) files.push_back(f);
    // The default text, the canned outputs, the three index files, the
    // default network's dump and the labs' texts and dumps at least.
    ASSERT_GE(files.size(), 8u);
    for (const fs::path& f : files)
        EXPECT_EQ(line_end_fault(read_text(f)), "") << f.filename().string();
}

}  // namespace
}  // namespace trallis
