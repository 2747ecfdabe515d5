// A private copy of the built program folder with its database open, for
// one test: tests never touch build/program itself and may run in parallel.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/random_source.h"
#include "simulation/simulation.h"

namespace trallis::test {

// A fresh empty temporary folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TestProgram {
public:
    TestProgram();
    const std::filesystem::path& folder() const { return dir_.path(); }
    Database& db() { return *db_; }
    Simulation& sim() { return *sim_; }
    FixedClock& clock() { return clock_; }

private:
    TempDir dir_;
    std::unique_ptr<Database> db_;
    FixedClock clock_;
    RandomSource random_{1};
    std::unique_ptr<Simulation> sim_;
};

// The built program folder (build/program) and the data sources (data/).
std::filesystem::path built_program_folder();
std::filesystem::path data_folder();

// The built tool `name` laid out in `dir` as the build lays it out, beside a
// copy of the built program folder (`dir`/program): run from there without
// --program-folder it works in a copy of that copy, and build/program is
// never in reach. Gives the tool's path.
std::filesystem::path tool_beside_program_copy(const std::filesystem::path& dir,
                                               const std::string& name);

// The files and folders in `folder` and below it.
std::set<std::filesystem::path> files_below(const std::filesystem::path& folder);

}  // namespace trallis::test
