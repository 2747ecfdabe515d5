/*
 * TempDir makes a uniquely named empty folder and removes it when destroyed. TestProgram copies
 * the built program folder into one, then opens its database and a simulation over it with a fixed
 * clock and a seeded random source.
 */
#include "support/test_program.h"

#include <atomic>
#include <cstdlib>

#include <unistd.h>

namespace trallis::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    const fs::path base = fs::temp_directory_path();
    for (;;) {
        // The pid, a process-wide counter and a random number keep names apart between tests.
        // create_directory returns false when the name already exists, so the loop tries another;
        // other failures throw.
        path_ = base / ("trallis-test-" + std::to_string(::getpid()) + "-" +
                        std::to_string(counter++) + "-" + std::to_string(std::rand()));
        if (fs::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // Owner rights are added to the top folder first, so remove_all can enter it even if a test
    // removed them; errors go to ec instead of being thrown.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

fs::path built_program_folder() { return TRALLIS_PROGRAM_DIR; }
fs::path data_folder() { return TRALLIS_DATA_DIR; }

fs::path tool_beside_program_copy(const fs::path& dir, const std::string& name) {
    const fs::path built = built_program_folder().parent_path() / name;
    const fs::path tool = dir / name;
    // A link is quicker than a copy; the tool finds its program folder by
    // the name it was started through.
    std::error_code ec;
    fs::create_hard_link(built, tool, ec);
    // Where the hard link fails, for example across file systems, the tool is copied instead.
    if (ec) fs::copy_file(built, tool);
    fs::copy(built_program_folder(), dir / "program", fs::copy_options::recursive);
    return tool;
}

std::set<fs::path> files_below(const fs::path& folder) {
    std::set<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(folder)) files.insert(e.path());
    return files;
}

TestProgram::TestProgram() : clock_(TimeOfDay{2026, 12, 12, 10, 0, 0, 6}) {
    fs::copy(built_program_folder(), dir_.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // dir_ is declared first, so the folder exists before the copy; sim_ is declared last, so it
    // is destroyed before the database it uses.
    db_ = Database::open_existing(dir_.path() / "junos_cmds.db");
    sim_ = std::make_unique<Simulation>(*db_, dir_.path(), clock_, random_);
}

}  // namespace trallis::test
