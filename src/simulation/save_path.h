// The path that a save dialog's answer stands for. A name typed without an
// extension gets the dialog's default one, so that the open dialogs, which
// list only files with that extension, find the file again. A save whose
// companions are named after its file (a saved configuration's table dump,
// an export's dump and picture) adds it to every name that does not end in
// it, so that every file of the save takes its name from the whole name
// typed: the companions of "lab3.v2" are "lab3.v2.tbl" and "lab3.v2.jpg",
// never the "lab3.tbl" of another save.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/outcome.h"
#include "simulation/prompts.h"

namespace trallis {

// `path` with "." + `extension` appended when its file name holds no dot
// (the rule of the file dialog's own default suffix); unchanged when it has
// an extension of its own, or when `extension` is empty.
[[nodiscard]] std::string with_default_extension(const std::string& path,
                                                 std::string_view extension);

// `path` with "." + `extension` appended unless its file name ends in it
// exactly ("LAB3.JCF" does not); unchanged when `extension` is empty, and
// when the path ends in "/", "/." or "/.." (it names a folder).
[[nodiscard]] std::string ending_in(const std::string& path, std::string_view extension);

// The files that a save to a chosen path writes (the path itself first).
using WrittenFiles = std::function<std::vector<std::string>(const std::string&)>;

// `name` ends in "." + `extension`, exactly: "LAB3.JCF" does not end in
// ".jcf", so that it saves a set of its own ("LAB3.JCF.jcf", "LAB3.JCF.tbl")
// instead of sharing "LAB3.tbl" with the save of "LAB3.jcf".
[[nodiscard]] bool ends_in_extension(const std::string& name, std::string_view extension);

// Asks for a file to save with `choice` and gives the path to write: the
// chosen one with `choice.default_extension` added (to every name that does
// not end in it when `choice.names_companions`). The dialog asks no
// question of its own; when any file that the save writes (`written` of the
// path, or the path alone) exists, the question whether to replace them is
// asked here, once, naming every one that exists; No leaves them all. Empty
// when the dialog is cancelled or the files are not to be replaced. A path
// that `refused` says the save will refuse is given back without the
// question: its refusal is the answer, and no file is offered for replacing
// that will not be. Fails, about the file and in the system's words, when
// a file that the save writes cannot be looked at: whether it is there is
// never guessed. Both callbacks are called with the one path chosen, so
// that a caller decides the save's names once for the question and the save.
// A decision about the path a save dialog chose (the files a save writes),
// made once: the callbacks of choose_save_path and the save that follows
// all take the one decision about that path.
template <typename T>
class DecidedOnce {
public:
    explicit DecidedOnce(std::function<T(const std::string&)> decide) : decide_(std::move(decide)) {}
    const T& operator()(const std::string& path) {
        if (!decided_ || path_ != path) {
            decided_.emplace(decide_(path));
            path_ = path;
        }
        return *decided_;
    }

private:
    std::function<T(const std::string&)> decide_;
    std::string path_;
    std::optional<T> decided_;
};

[[nodiscard]] Outcome<std::string> choose_save_path(
    Prompts& prompts, const FileChoice& choice,
    const std::function<bool(const std::string&)>& refused = {}, const WrittenFiles& written = {});

}  // namespace trallis
