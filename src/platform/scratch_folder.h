// A fresh temporary folder, removed with everything in it when the object
// goes.
#pragma once

#include <filesystem>
#include <string_view>

namespace trallis {

class ScratchFolder {
public:
    // Makes TMPDIR/`prefix`-XXXXXX; throws std::runtime_error when it cannot.
    explicit ScratchFolder(std::string_view prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace trallis
