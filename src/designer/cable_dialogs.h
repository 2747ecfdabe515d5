// The interface picker of cabling and the "Remove Connection" dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "designer/dialog_host.h"
#include "simulation/prompts.h"

namespace trallis::designer {

// Lists the free interfaces of one device; the window calls select() with the
// chosen line (-1 for none) or cancel().
class InterfacePicker {
public:
    InterfacePicker(Prompts& prompts, std::vector<std::string> interfaces)
        : prompts_(prompts), interfaces_(std::move(interfaces)) {}

    const std::vector<std::string>& interfaces() const { return interfaces_; }
    // Select and Close: false (and a message) when nothing is chosen; the
    // picker then stays open.
    bool select(int index);
    void cancel() { chosen_.reset(); }
    // The chosen interface; none when the picker was cancelled or closed.
    const std::optional<std::string>& chosen() const { return chosen_; }

private:
    Prompts& prompts_;
    std::vector<std::string> interfaces_;
    std::optional<std::string> chosen_;
};

// Lists the connected interfaces of one device; Remove asks, then removes the
// cable of the selected interface through `remove_cable`, run inside
// `boundary`.
class RemoveConnectionDialog {
public:
    RemoveConnectionDialog(Prompts& prompts, ActionBoundary boundary,
                           std::vector<std::string> interfaces,
                           std::function<void(const std::string&)> remove_cable)
        : prompts_(prompts), boundary_(std::move(boundary)), interfaces_(std::move(interfaces)),
          remove_cable_(std::move(remove_cable)) {}

    const std::vector<std::string>& interfaces() const { return interfaces_; }
    // Remove with line `index` selected (-1 for none); true when removed.
    bool remove(int index);

private:
    Prompts& prompts_;
    ActionBoundary boundary_;
    std::vector<std::string> interfaces_;
    std::function<void(const std::string&)> remove_cable_;
};

}  // namespace trallis::designer
