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

// `path` with "." + `extension` appended unless its file name ends in it
// exactly ("LAB3.JCF" does not); unchanged when `extension` is empty.
[[nodiscard]] std::string ending_in(const std::string& path, std::string_view extension);

// The files that a save to a chosen path writes (the path itself first).
using WrittenFiles = std::function<std::vector<std::string>(const std::string&)>;

// Asks for a file to save with `choice` and gives the path to write: the
// chosen one with `choice.default_extension` added (to every name that does
// not end in it when `choice.names_companions`). The dialog asks no
// question of its own; when any file that the save writes (`written` of the
// path, or the path alone) exists, the question whether to replace them is
// asked here, once, naming every one that exists; No leaves them all. Empty
// when the dialog is cancelled or the files are not to be replaced. A path
// that `refused` says the save will refuse is given back without the
// question: its refusal is the answer, and no file is offered for replacing
// that will not be.
[[nodiscard]] std::string choose_save_path(
    Prompts& prompts, const FileChoice& choice,
    const std::function<bool(const std::string&)>& refused = {}, const WrittenFiles& written = {});

}  // namespace trallis
