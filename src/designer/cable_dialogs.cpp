/*
 * Implements the picker's Select and the dialog's Remove. Each checks the selected line against
 * its list of interfaces and reports through the shared prompts when the line is out of range.
 */
#include "designer/cable_dialogs.h"


namespace trallis::designer {

bool InterfacePicker::select(int index) {
    if (index < 0 || index >= static_cast<int>(interfaces_.size())) {
        prompts_.message("Please Select the interface", "", Icon::none);
        return false;
    }
    // The picker keeps the interface's name, not its line, so chosen() still reads the same text
    // after the list is gone.
    chosen_ = interfaces_[index];
    return true;
}

bool RemoveConnectionDialog::remove(int index) {
    // Confirmation comes before the range check, so answering anything but yes returns false even
    // when no line is selected.
    if (prompts_.ask("Are you sure you want to remove the connection", "Confirm Remove Connection",
                     Icon::question, Buttons::yes_no) != Answer::yes)
        return false;
    if (index < 0 || index >= static_cast<int>(interfaces_.size())) {
        prompts_.message("Please select the interface to be removed", "", Icon::none);
        return false;
    }
    const std::string iface = interfaces_[index];
    // The list drops the line only after the boundary reports success; a failed removal keeps it
    // listed for another try.
    if (!boundary_([&] { remove_cable_(iface); })) return false;
    interfaces_.erase(interfaces_.begin() + index);
    prompts_.message("The Connection has been removed successfully", "Connection Removal Success",
                     Icon::none);
    return true;
}

}  // namespace trallis::designer
