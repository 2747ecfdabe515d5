// The program's questions, messages and file choices as real boxes: the
// windows' side of the engine's one prompt interface. Tests answer the same
// interface from a script.
#pragma once

#include <QString>

#include "simulation/prompts.h"

namespace trallis::ui {

// The title of message boxes that have none of their own.
QString application_title();

// Each box opens over the window that is active when it is asked for.
class MessageBoxPrompts final : public Prompts {
public:
    void message(const std::string& text, const std::string& title, Icon icon) override;
    Answer ask(const std::string& text, const std::string& title, Icon icon,
               Buttons buttons) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& proposal) override;
    std::string choose_file(const FileChoice& choice) override;
};

}  // namespace trallis::ui
