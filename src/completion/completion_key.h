// The Tab and Space keys of the console: completion of the last typed word.
#pragma once

#include <string>

namespace trallis {

struct Simulation;

inline constexpr int kAmbiguousBeeps = 500;

struct CompletionKeyOutcome {
    std::string append;       // text to append to the console
    bool insert_key = true;   // whether the typed Tab or blank is then inserted
};

// What Tab (9) or Space (32) does to `raw_line`, the line after the prompt as
// it stands (untrimmed, without the key). A word that completes gets its
// missing letters (Tab drops itself; Space adds a blank and is inserted, so
// the line ends in two blanks). An ambiguous word beeps 500 times through
// sim.observer and gives "Ambigiuos Command", the list of candidates, the
// banner line and the prompt with the typed line; the key is dropped. Any
// other case changes nothing and the key is inserted. Completes in the
// console's mode (cli_mode), the words after "run" in operational mode;
// leaves sim.statement.cmd_output empty.
CompletionKeyOutcome completion_key_outcome(Simulation& sim, char key, const std::string& raw_line);

}  // namespace trallis
