// Loading a lab's prepared network into the running simulation (the Load
// Lab button of the lab's view-and-load window).
//
// loadlabs.txt names the lab's configuration text (.jcf); its table dump
// (.tbl) and picture (.jpg) have the same base name. The load is the store's
// one whole-or-nothing network load: a missing or malformed lab changes
// nothing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "simulation/action_result.h"

namespace trallis {

struct Simulation;

inline constexpr const char* kLabPathMissingMessage = "Not able to find the lab path";
inline constexpr const char* kLabLoadedMessage = "Lab has been loaded successfully to the simulator";
inline constexpr const char* kDesignerOpenMessage =
    "Close the Network Designer before loading a lab";

// The full path of a lab's configuration text from its loadlabs.txt value
// ("\labs\x.jcf": the program folder is put in front, backslashes are folder
// separators; a leading one is no root, so the path stays in the program
// folder). Empty for an empty value and for one with a ".." piece.
[[nodiscard]] std::filesystem::path lab_text_path(const std::filesystem::path& program_folder,
                                                  std::string_view value);

// Loads the lab of that title. On success (with kLabLoadedMessage) the
// console is back in operational mode on the lab's first device, the
// network's picture and hot spots are the lab's, and the diagram places its
// devices by those hot spots. Refused, changing nothing, with
// kDesignerOpenMessage while the designer is open, kLabPathMissingMessage
// (of the kind FailureKind::missing) when the lab index cannot be read or
// names no whole lab (text and table dump) for the title, and otherwise as
// the network load refuses.
[[nodiscard]] ActionResult load_lab(Simulation& sim, std::string_view title);

}  // namespace trallis
