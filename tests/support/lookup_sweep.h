// A sweep of one save door with each of its lookups failing in turn: the
// door must act on the one answer of its checks. Wherever a lookup fails
// before the save writes, it either asked the replace question first or
// told the failure in the system's words; with No, or with the failure
// told, the set it would replace stays as it was; it never writes without
// the question.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "simulation/prompts.h"
#include "support/scripted_prompts.h"

namespace trallis::test {

struct LookupSweep {
    // Runs the door once, answering its file dialog and the replace
    // question from `prompts` (the sweep fills both): false when it
    // reported a failure or refusal.
    std::function<bool()> save;
    // The path the file dialog answers.
    std::string chosen;
    // The files of the set already there, which a save replaces whole or
    // not at all; the first is the set's text.
    std::vector<std::filesystem::path> set;
    // Where the lookups counted and failed lie.
    std::filesystem::path folder;
    // How many files of `set`, from the first, begin with the stamp of the
    // save that wrote them (alike in the files of one save); a picture has
    // none, nor has a design file.
    std::size_t stamped = 2;
};

// Runs the sweep (every lookup under the folder failing with EIO in turn,
// answered No and Yes), with the failures reported through GoogleTest.
// Gives the number of lookups that a run without a fault made there.
int sweep_failed_lookups(const LookupSweep& sweep, ScriptedPrompts& prompts);

}  // namespace trallis::test
