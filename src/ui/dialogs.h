// The program's questions, messages and file choices as real boxes: the
// windows' side of the engine's one prompt interface. Tests answer the same
// interface from a script.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

#include "simulation/prompts.h"

namespace trallis::ui {

// The title of message boxes that have none of their own.
QString application_title();

// Keeps a box or dialog about to open on top when a window of the program is
// kept on top (a manual's Always On Top): else it would open behind that
// window and take the keys unseen.
void keep_in_view(QWidget& box);

// Real boxes, each over the window that asks: `owner`'s window, or the modal
// dialog open over it, from whose buttons the question comes. Without an
// owner a box opens over the active window.
class MessageBoxPrompts final : public Prompts {
public:
    explicit MessageBoxPrompts(QWidget* owner = nullptr) : owner_(owner) {}
    void message(const std::string& text, const std::string& title, Icon icon) override;
    Answer ask(const std::string& text, const std::string& title, Icon icon,
               Buttons buttons) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& proposal) override;
    std::string choose_file(const FileChoice& choice) override;

private:
    QWidget* box_parent() const;
    QPointer<QWidget> owner_;
};

// The prompts of one window: given real boxes, its boxes open over it (a
// parentless box would be a window of its own, and closing the last window
// would end the program); given any other prompts (a script), they answer as
// they are.
class WindowPrompts final : public Prompts {
public:
    WindowPrompts(Prompts& prompts, QWidget& window);
    void message(const std::string& text, const std::string& title, Icon icon) override;
    Answer ask(const std::string& text, const std::string& title, Icon icon,
               Buttons buttons) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& proposal) override;
    std::string choose_file(const FileChoice& choice) override;

private:
    Prompts& target() { return boxes_ ? *boxes_ : given_; }
    Prompts& given_;
    std::optional<MessageBoxPrompts> boxes_;
};

}  // namespace trallis::ui
