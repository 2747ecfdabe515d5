// A fresh temporary folder, removed with everything in it when the object
// goes.
#pragma once

#include <filesystem>
#include <string_view>
#include <utility>

#include "platform/outcome.h"

namespace trallis {

// The folder that temporary folders are made in: TMPDIR, or /tmp without it.
[[nodiscard]] std::filesystem::path temporary_folder();

class ScratchFolder {
public:
    // Makes temporary_folder()/`prefix`-PID-XXXXXX, PID being this process's
    // number; when it cannot, the failure with the system's words, naming
    // the temporary folder, told as the tools tell it.
    [[nodiscard]] static Outcome<ScratchFolder> make(std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(ScratchFolder&& other) noexcept;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ScratchFolder& operator=(ScratchFolder&&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // Removes the folders of `prefix` in TMPDIR that a process which no
    // longer runs made and never removed (it was killed): only this user's
    // folders of that exact form, never one of a running process. As far as
    // it can: what cannot be looked at or removed stays for a later run.
    static void remove_abandoned(std::string_view prefix);

private:
    explicit ScratchFolder(std::filesystem::path path) : path_(std::move(path)) {}

    std::filesystem::path path_;
};

}  // namespace trallis
