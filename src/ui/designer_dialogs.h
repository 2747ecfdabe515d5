// The designer's dialogs as real windows: the module, interface, address,
// properties and connection-removal dialogs over the designer's dialog
// models. Its questions and messages go through the windows' Prompts.
#pragma once

#include "designer/dialog_host.h"
#include "simulation/prompts.h"

class QWidget;

namespace trallis::ui {

// Window tests work the real dialogs.
class DesignerDialogs : public designer::DialogHost {
public:
    // Dialogs open over `parent` (may be set later; null: no parent); the
    // messages of their refusals go through `prompts`.
    explicit DesignerDialogs(Prompts& prompts, QWidget* parent = nullptr)
        : prompts_(prompts), parent_(parent) {}
    void set_parent(QWidget* parent) { parent_ = parent; }

    void choose_modules(designer::SlotDialog& dialog) override;
    void pick_interface(designer::InterfacePicker& picker) override;
    void assign_addresses(designer::AddressDialog& dialog) override;
    void show_properties(const designer::DeviceProperties& properties) override;
    void remove_connections(designer::RemoveConnectionDialog& dialog) override;

private:
    Prompts& prompts_;
    QWidget* parent_;
};

}  // namespace trallis::ui
