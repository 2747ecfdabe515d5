// The path that a save dialog's answer stands for. A name typed without an
// extension gets the dialog's default one, so that the open dialogs, which
// list only files with that extension, find the file again. A save whose
// companions are named after its file (a saved configuration's table dump,
// an export's dump and picture) adds it to every name that does not end in
// it, so that every file of the save takes its name from the whole name
// typed: the companions of "lab3.v2" are "lab3.v2.tbl" and "lab3.v2.jpg",
// never the "lab3.tbl" of another save.
#pragma once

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

// `name` ends in "." + `extension`, exactly: "LAB3.JCF" does not end in
// ".jcf", so that it saves a set of its own ("LAB3.JCF.jcf", "LAB3.JCF.tbl")
// instead of sharing "LAB3.tbl" with the save of "LAB3.jcf".
[[nodiscard]] bool ends_in_extension(const std::string& name, std::string_view extension);

// Asks for a file to save with `choice` and gives the path it stands for:
// the chosen one with `choice.default_extension` added (to every name that
// does not end in it when `choice.names_companions`); empty when the dialog
// is cancelled. The dialog asks no question of its own: the caller decides
// the files that the save writes and checks them, once, then asks
// replace_agreed about them.
[[nodiscard]] std::string chosen_save_path(Prompts& prompts, const FileChoice& choice);

// Asks, once, whether to replace the files of a save (`written`, the file
// chosen first) that are there, naming every one of them, under the title
// `title`: true when none is there or the answer is Yes, false for No,
// which leaves them all. Fails, about the file and in the system's words,
// when a file cannot be looked at: whether it is there is never guessed, and
// the save does not go on.
[[nodiscard]] Outcome<bool> replace_agreed(Prompts& prompts, const std::string& title,
                                           const std::vector<std::string>& written);

}  // namespace trallis
