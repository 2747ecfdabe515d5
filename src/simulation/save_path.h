// The path that a save dialog's answer stands for. A name typed without an
// extension gets the dialog's default one, as the file dialogs of other
// programs add it, so that the open dialogs, which list only files with
// that extension, find the file again.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/prompts.h"

namespace trallis {

// `path` with "." + `extension` appended when its file name holds no dot
// (the rule of the file dialog's own default suffix); unchanged when it has
// an extension of its own, or when `extension` is empty.
[[nodiscard]] std::string with_default_extension(const std::string& path,
                                                 std::string_view extension);

// The files that a save to a chosen path writes (the path itself first).
using WrittenFiles = std::function<std::vector<std::string>(const std::string&)>;

// Asks for a file to save with `choice` and gives the path to write: the
// chosen one with `choice.default_extension` added. The dialog asks no
// question of its own; when any file that the save writes (`written` of the
// path, or the path alone) exists, the question whether to replace it is
// asked here, once, naming the first that exists; No leaves them all. Empty
// when the dialog is cancelled or the files are not to be replaced. A path
// that `refused` says the save will refuse is given back without the
// question: its refusal is the answer, and no file is offered for replacing
// that will not be.
[[nodiscard]] std::string choose_save_path(
    Prompts& prompts, const FileChoice& choice,
    const std::function<bool(const std::string&)>& refused = {}, const WrittenFiles& written = {});

}  // namespace trallis
