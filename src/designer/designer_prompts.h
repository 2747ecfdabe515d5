// Every question, message, file choice and dialog of the designer goes
// through this interface: the window answers with real boxes, tests answer
// from a script.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace trallis::designer {

class AddressDialog;
class InterfacePicker;
class RemoveConnectionDialog;
class SlotDialog;
struct DeviceProperties;

// The designer's error boundary as the dialogs reach it: runs an action that
// writes to the design tables; a failure is shown as a message and leaves the
// tables as they were. True when the action completed. A dialog's buttons act
// from inside the dialog's own event loop, so they go through this too.
using ActionBoundary = std::function<bool(const std::function<void()>&)>;

enum class Icon { none, critical, question, warning };
enum class Buttons { ok, ok_cancel, yes_no, yes_no_cancel };
enum class Answer { ok, cancel, yes, no };

// A file dialog: its title, filter ("netmap(*.dgm)|*.dgm"), start folder and
// whether it saves (asking before overwriting) or opens (the file must exist).
struct FileChoice {
    std::string title;
    std::string filter;
    std::string folder;
    bool save = false;
};

class DesignerPrompts {
public:
    virtual ~DesignerPrompts() = default;
    // A message box with the OK button; an empty title means the program's.
    virtual void message(const std::string& text, const std::string& title, Icon icon) = 0;
    virtual Answer ask(const std::string& text, const std::string& title, Icon icon,
                       Buttons buttons) = 0;
    // An input box; none when cancelled.
    virtual std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                             const std::string& proposal) = 0;
    // The chosen path; empty when cancelled.
    virtual std::string choose_file(const FileChoice& choice) = 0;
    // The modal dialogs: each shows the model and drives it until it closes.
    virtual void choose_modules(SlotDialog& dialog) = 0;
    virtual void pick_interface(InterfacePicker& picker) = 0;
    virtual void assign_addresses(AddressDialog& dialog) = 0;
    virtual void show_properties(const DeviceProperties& properties) = 0;
    virtual void remove_connections(RemoveConnectionDialog& dialog) = 0;
};

// Prompts for a designer run without windows: every input box and file
// dialog is cancelled and every modal dialog closes untouched; the messages
// and questions are left to the run.
class WindowlessPrompts : public DesignerPrompts {
public:
    std::optional<std::string> input(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::string choose_file(const FileChoice&) override { return {}; }
    void choose_modules(SlotDialog&) override {}
    void pick_interface(InterfacePicker&) override {}
    void assign_addresses(AddressDialog&) override {}
    void show_properties(const DeviceProperties&) override {}
    void remove_connections(RemoveConnectionDialog&) override {}
};

}  // namespace trallis::designer
