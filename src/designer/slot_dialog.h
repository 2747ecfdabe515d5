// The interface module dialogs: "Slot Selection" for the J-series routers and
// the M7i, "FPC Selection" for the M10i. The model holds what the dialog
// shows (labels, lists, note, heading) and turns the chosen texts into slot
// entries such as "1/0#2-t1" (slot, "#", ports, "-", type letters).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/database.h"
#include "simulation/prompts.h"

namespace trallis::designer {

inline constexpr std::string_view kEmptySlot = "(empty)";
inline constexpr std::size_t kSlotChoices = 16;
// The most ports that one module gives.
inline constexpr int kMaxModulePorts = 64;

// A module as its slot code gives it: "2-port T1 PIM" (code "2-t1") gives
// two ports of the type t1.
struct SlotModule {
    std::string description;
    std::string code;
    int ports = 0;
    std::string type;
};

// A slot that the dialog fills ("1/0", "0/2", "1/3") with the modules it
// takes there.
struct ModuleSlot {
    std::string slot;
    std::vector<SlotModule> modules;
};

struct SlotCombo {
    std::string label;               // "PIM1", "PIC0", ...
    std::vector<std::string> items;  // module descriptions offered
    std::string text{kEmptySlot};    // the chosen (or typed) text
    bool visible = true;
    bool enabled = true;
};

class SlotDialog {
public:
    enum class Form { slot_selection, fpc_selection };

    // Fills the dialog for `model` from the reference tables.
    SlotDialog(Database& db, const std::string& model, const std::string& hostname);

    Form form() const { return form_; }
    const std::string& caption() const { return caption_; }
    const std::string& heading() const { return heading_; }
    const std::string& note() const { return note_; }
    bool note_visible() const { return note_visible_; }
    int height() const { return height_; }  // twips, as the dialog is sized
    std::vector<SlotCombo>& combos() { return combos_; }
    const std::vector<SlotCombo>& combos() const { return combos_; }

    // OK (Select & Close): the combos become slot entries. A combo's text
    // counts only as one of the modules that the combo offers, chosen from
    // its list or typed as its code ("2-t1"): any other is refused with a
    // message through `prompts`, and then the dialog stays open and no entry
    // is set. A dialog closed without OK leaves every entry empty.
    [[nodiscard]] bool accept(Prompts& prompts);
    const std::array<std::string, kSlotChoices>& choices() const { return choices_; }

    // The slot of combo `index` ("1/0", "0/2", "1/3").
    std::string slot(std::size_t index) const;
    // The modules that combo `index` offers: each description of its list
    // that the dialog turns into a slot code, as that code gives it.
    std::vector<SlotModule> modules(std::size_t index) const;
    // The slots of the combos that take a module, each with its modules:
    // what a device of the model can be given, and nothing else.
    std::vector<ModuleSlot> module_slots() const;
    // Combo `index` as a message names it: its label, with its FPC on the
    // FPC form ("FPC1 PIC0").
    std::string shown_name(std::size_t index) const;

private:
    std::string refusal(std::size_t index) const;
    void fill_slot_selection(Database& db, const std::string& model, const std::string& host);
    void fill_fpc_selection(Database& db, const std::string& model, const std::string& host);

    Form form_ = Form::slot_selection;
    bool j_series_ = false;  // PIM slots 1/0 to 3/0, else PIC slots 0/N
    std::string caption_;
    std::string heading_;
    std::string note_;
    bool note_visible_ = false;
    int height_ = 0;
    std::vector<SlotCombo> combos_;
    std::array<std::string, kSlotChoices> choices_{};
};

// The slot code of a module description: "2-port T1 PIM" gives "2-t1"; a
// text typed as ports, "-" and a type code gives itself without blanks
// around; any other text gives none. The FPC dialog knows only the PIC
// descriptions.
std::optional<std::string> slot_code(std::string_view description, bool pics_only);

// Whether `code` is the type code of a module ("se", "fe", "ge", "so", "t1",
// "t3", "e1").
bool is_module_type_code(std::string_view code);

}  // namespace trallis::designer
