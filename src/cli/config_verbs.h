// The configuration-mode verbs and the handlers that a line with each verb
// runs. A verb without a handler runs nothing: the console prints only the
// banner and the prompt.
#pragma once

#include <string>
#include <string_view>

namespace trallis {

struct Simulation;

using VerbHandler = void (*)(Simulation& sim, const std::string& line);

// The handler of a verb as configmode_topcheck completed it; null for none.
VerbHandler config_verb_handler(std::string_view verb);

}  // namespace trallis
