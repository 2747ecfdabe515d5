// The designer's modal dialogs: the window shows each dialog model and
// drives it until it closes, tests work the models from a script. The base
// shows nothing: every dialog closes untouched, as a run without windows
// has it. Questions, messages and file choices go through Prompts.
#pragma once

#include <functional>

namespace trallis::designer {

class AddressDialog;
class InterfacePicker;
class RemoveConnectionDialog;
class SlotDialog;
struct DeviceProperties;

// The designer's way into the error boundary as the dialogs reach it: runs
// an action that writes to the design tables; a failure is shown as a
// message and leaves the tables as they were. True when the action
// completed. A dialog's buttons act from inside the dialog's own event
// loop, so they go through this too.
using ActionBoundary = std::function<bool(const std::function<void()>&)>;

class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual void choose_modules(SlotDialog& /*dialog*/) {}
    virtual void pick_interface(InterfacePicker& /*picker*/) {}
    virtual void assign_addresses(AddressDialog& /*dialog*/) {}
    virtual void show_properties(const DeviceProperties& /*properties*/) {}
    virtual void remove_connections(RemoveConnectionDialog& /*dialog*/) {}
};

}  // namespace trallis::designer
