// Moving through the statement hierarchy in configuration mode: the check of
// the first word of a line, the relative forms of `edit` and `set`, `top`,
// `up`, `run`, and the level that `exit` returns to.
//
// The current position is the banner (sim.prompt.edit_banner): "[edit]" at the top,
// "[edit interfaces ge-0/0/0]" below it.
#pragma once

#include <string>
#include <vector>

namespace trallis {

struct Simulation;

// "[edit", then a blank and each non-empty element of cmd_words, then "]".
std::string banner_from_cmd_words(const Simulation& sim);

// Checks the verb of a configuration-mode line. True puts the one
// configuration-mode verb that begins with `word` into cmd_words element 0
// (an empty word is true as well). False leaves "yes", "no" or
// "Ambigious Command" in cmd_output, or nothing.
bool configmode_topcheck(Simulation& sim, const std::string& word);

// The verb handlers; each receives the whole typed line and leaves its answer
// in cmd_output.
void edit_check(Simulation& sim, const std::string& line);
void set_check(Simulation& sim, const std::string& line);
void top_check(Simulation& sim, const std::string& line);
void run_check(Simulation& sim, const std::string& line);
void up_check(Simulation& sim, const std::string& line);

// The banner that `exit` returns to from `banner`: the nearest banner printed
// in the console above whose path encloses it; "[edit]" when none is found.
std::string exit_findbanner(const Simulation& sim, const std::string& banner);

}  // namespace trallis
