// The console's two modes, and the code that stands for each in the grammar
// (column commandmode of commands1, the section headers of the grammar files).
#pragma once

#include <optional>
#include <string_view>

namespace trallis {

// Operational mode (the ">" prompt) or configuration mode (the "#" prompt).
enum class CliMode { Operational, Configuration };

// The code of a mode in the grammar: "om" or "cm".
[[nodiscard]] constexpr std::string_view cli_mode_code(CliMode mode) {
    return mode == CliMode::Operational ? "om" : "cm";
}

// The mode that a grammar code stands for; none for any other text.
[[nodiscard]] constexpr std::optional<CliMode> cli_mode_from_code(std::string_view code) {
    if (code == "om") return CliMode::Operational;
    if (code == "cm") return CliMode::Configuration;
    return std::nullopt;
}

}  // namespace trallis
