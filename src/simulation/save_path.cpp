#include "simulation/save_path.h"

#include <filesystem>
#include <optional>

#include "platform/file_identity.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

// "a.jcf", "a.jcf and a.tbl", "a.jcf, a.tbl and a.jpg".
std::string listed(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
        text += names[i];
    }
    return text;
}

// `path` with "." + `extension` appended, unless `has_it` finds its file
// name has it.
std::string appended(const std::string& path, std::string_view extension,
                     bool (*has_it)(const std::string& name, std::string_view extension)) {
    if (extension.empty() || path.empty()) return path;
    const std::string name = fs::path(path).filename().string();
    // A name ending in "/", "/." or "/.." names a folder: it is left as
    // typed, for the save to refuse, never made a hidden file in it.
    if (name.empty() || name == "." || name == ".." || has_it(name, extension)) return path;
    return path + "." + std::string(extension);
}

}  // namespace

bool ends_in_extension(const std::string& name, std::string_view extension) {
    if (name.size() <= extension.size() + 1) return false;
    const std::size_t dot = name.size() - extension.size() - 1;
    return name[dot] == '.' && name.compare(dot + 1, extension.size(), extension) == 0;
}

std::string with_default_extension(const std::string& path, std::string_view extension) {
    return appended(path, extension, [](const std::string& name, std::string_view) {
        return name.find('.') != std::string::npos;
    });
}

std::string ending_in(const std::string& path, std::string_view extension) {
    return appended(path, extension, ends_in_extension);
}

std::string chosen_save_path(Prompts& prompts, const FileChoice& choice) {
    const std::string chosen = prompts.choose_file(choice);
    // The dialog asks nothing (a native dialog may add the extension after
    // it asked about the name as typed): the one question is about the files
    // that are written, once they are decided.
    return choice.names_companions ? ending_in(chosen, choice.default_extension)
                                   : with_default_extension(chosen, choice.default_extension);
}

Outcome<bool> replace_agreed(Prompts& prompts, const std::string& title,
                             const std::vector<std::string>& written) {
    // The question names every file of the save that is there (a table dump
    // or a picture beside a new text is replaced as well).
    std::vector<std::string> there;
    for (const std::string& file : written) {
        const Outcome<std::optional<struct stat>> standing = look_up(file, Links::not_followed);
        if (!standing) {
            Failure failure = standing.failure();
            failure.reason = "cannot tell whether " + file + " is there: " + failure.reason;
            return failure;
        }
        if (*standing) there.push_back(fs::path(file).filename().string());
    }
    if (there.empty()) return true;
    const std::string question =
        there.size() == 1 ? there[0] + " already exists.\r\nDo you want to replace it?"
                          : listed(there) + " already exist.\r\nDo you want to replace them?";
    return prompts.ask(question, title, Icon::warning, Buttons::yes_no) == Answer::yes;
}

}  // namespace trallis
