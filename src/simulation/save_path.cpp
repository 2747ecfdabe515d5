#include "simulation/save_path.h"

#include <filesystem>
#include <system_error>

namespace trallis {

namespace fs = std::filesystem;

std::string with_default_extension(const std::string& path, std::string_view extension) {
    if (extension.empty() || path.empty()) return path;
    const std::string name = fs::path(path).filename().string();
    if (name.empty() || name.find('.') != std::string::npos) return path;
    return path + "." + std::string(extension);
}

std::string choose_save_path(Prompts& prompts, const FileChoice& choice,
                             const std::function<bool(const std::string&)>& refused,
                             const WrittenFiles& written) {
    const std::string chosen = prompts.choose_file(choice);
    const std::string path = with_default_extension(chosen, choice.default_extension);
    // The dialog asks nothing (a native dialog may add the extension after
    // it asked about the name as typed): the one question is about the file
    // that is written.
    if (path.empty() || (refused && refused(path))) return path;
    // The question names the first file of the save that is there (a table
    // dump or a picture beside a new text is replaced as well).
    std::string there;
    for (const std::string& file : written ? written(path) : std::vector<std::string>{path}) {
        std::error_code ec;
        if (fs::exists(file, ec)) {
            there = file;
            break;
        }
    }
    if (there.empty()) return path;
    const Answer replace = prompts.ask(fs::path(there).filename().string() +
                                           " already exists.\r\nDo you want to replace it?",
                                       choice.title, Icon::warning, Buttons::yes_no);
    return replace == Answer::yes ? path : std::string();
}

}  // namespace trallis
