// Whether a configuration text is whole before it replaces the working text:
// its Begin and End lines pair and nest, and it holds one top-level block for
// each device of the network and none other.
#pragma once

#include <string>
#include <vector>

namespace trallis {

// "" when the text is whole for these devices; otherwise what is wrong with it
// (for a log or a test, never shown as it stands). Device names are compared
// as the path search compares them: exactly.
std::string config_text_fault(const std::vector<std::string>& lines,
                              const std::vector<std::string>& devices);

}  // namespace trallis
