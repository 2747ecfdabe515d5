// The designer's questions and dialogs as real windows: message and input
// boxes, file dialogs, and the module, interface, address, properties and
// connection-removal dialogs over the designer's dialog models.
#pragma once

#include "designer/designer_prompts.h"

class QWidget;

namespace trallis::ui {

// Window tests answer the boxes and file dialogs by overriding them and work
// the real dialogs.
class DesignerDialogs : public designer::DesignerPrompts {
public:
    // Boxes open over `parent` (may be set later; null: no parent).
    explicit DesignerDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void set_parent(QWidget* parent) { parent_ = parent; }

    void message(const std::string& text, const std::string& title, designer::Icon icon) override;
    designer::Answer ask(const std::string& text, const std::string& title, designer::Icon icon,
                         designer::Buttons buttons) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& proposal) override;
    std::string choose_file(const designer::FileChoice& choice) override;
    void choose_modules(designer::SlotDialog& dialog) override;
    void pick_interface(designer::InterfacePicker& picker) override;
    void assign_addresses(designer::AddressDialog& dialog) override;
    void show_properties(const designer::DeviceProperties& properties) override;
    void remove_connections(designer::RemoveConnectionDialog& dialog) override;

private:
    QWidget* parent_;
};

}  // namespace trallis::ui
