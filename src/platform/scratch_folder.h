// A fresh temporary folder, removed with everything in it when the object
// goes.
#pragma once

#include <filesystem>
#include <string_view>

namespace trallis {

class ScratchFolder {
public:
    // Makes TMPDIR/`prefix`-PID-XXXXXX, PID being this process's number;
    // throws std::runtime_error when it cannot.
    explicit ScratchFolder(std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // Removes the folders of `prefix` in TMPDIR that a process which no
    // longer runs made and never removed (it was killed): only this user's
    // folders of that exact form, never one of a running process.
    static void remove_abandoned(std::string_view prefix);

private:
    std::filesystem::path path_;
};

}  // namespace trallis
