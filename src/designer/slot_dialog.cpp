/*
 * Builds the module dialog's contents from the reference tables and checks what the user picked.
 * The constructor picks the form by model and fills the combos. Then slot, modules and shown_name
 * read the combos by index, module_slots gathers the visible and enabled ones, and accept turns
 * each chosen text into a "slot#code" entry. Descriptions become codes through the fixed table
 * below, or, when typed, through the ports-dash-type form. A choice counts only if its code is one
 * the combo itself offers.
 */
#include "designer/slot_dialog.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "designer/design_catalogue.h"
#include "platform/text_util.h"

namespace trallis::designer {

namespace {

// One known module: the description the tables list and the code it stands for.
struct ModuleCode {
    std::string_view description;
    std::string_view code;
    bool pic;  // known to the FPC dialog too
};
// Looked up by exact description in slot_code. Two descriptions share "2-se", which refusal then
// lists once.
constexpr std::array<ModuleCode, 9> kModuleCodes = {{
    {"2-port T1 PIM", "2-t1", false},
    {"2-port E1 PIM", "2-e1", false},
    {"2-port Synchronous Serial PIM", "2-se", false},
    {"1-port DS3(T3) PIM", "1-t3", false},
    {"2-port FE PIM", "2-fe", false},
    {"2-port Sonet PIC", "2-so", true},
    {"2-port Serial PIC", "2-se", true},
    {"4-port FE PIC", "4-fe", true},
    {"1-port Gigabit Ethernet PIC", "1-ge", true},
}};

bool chosen(const std::string& text) { return !text.empty() && text != kEmptySlot; }

// Everything after the first dash: "2-t1" gives "t1". With no dash, find gives npos, and npos + 1
// wraps to 0, so the whole code comes back.
std::string_view type_of(std::string_view code) { return code.substr(code.find('-') + 1); }

// Ports, "-" and a type code, such as "2-t1": 1 to kMaxModulePorts ports.
bool typed_slot_code(std::string_view text) {
    // The dash must stand at index 1 or 2, so ports have one or two digits: "2-t1" and "12-fe"
    // pass, "-t1" and "100-fe" do not.
    const auto dash = text.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash > 2) return false;
    int ports = 0;
    for (char c : text.substr(0, dash)) {
        if (c < '0' || c > '9') return false;
        ports = ports * 10 + (c - '0');
    }
    // "0-fe" fails on ports and "2-xx" on the type; the type is matched against every table entry,
    // PIM or PIC alike.
    return ports >= 1 && ports <= kMaxModulePorts && is_module_type_code(text.substr(dash + 1));
}

// The module that `description` is, as its slot code gives it; none when the
// dialog cannot turn it into a code.
std::optional<SlotModule> module_of(const std::string& description, bool pics_only) {
    const auto code = slot_code(description, pics_only);
    if (!code) return std::nullopt;
    // A code is ports, "-" and a type code, as slot_code makes it.
    const auto dash = code->find('-');
    SlotModule module{description, *code, 0, code->substr(dash + 1)};
    // Every code here has a dash (the table's, or one that typed_slot_code passed), so the digits
    // before it are the port count: "12-fe" gives 12.
    std::from_chars(code->data(), code->data() + dash, module.ports);
    return module;
}

// "a, b or c".
std::string listed(const std::vector<std::string>& items) {
    // One item gives "a", two give "a or b", three give "a, b or c".
    std::string out;
    for (std::size_t k = 0; k < items.size(); ++k)
        out += (k == 0 ? "" : k + 1 == items.size() ? " or " : ", ") + items[k];
    return out;
}

}  // namespace

bool is_module_type_code(std::string_view code) {
    for (const ModuleCode& m : kModuleCodes)
        if (type_of(m.code) == code) return true;
    return false;
}

// The table is tried first; only then is the text trimmed and read as a typed code, so " 2-t1 "
// gives "2-t1".
std::optional<std::string> slot_code(std::string_view description, bool pics_only) {
    for (const ModuleCode& m : kModuleCodes)
        if (m.description == description && (m.pic || !pics_only)) return std::string(m.code);
    const std::string typed = trim_blanks(description);
    if (typed_slot_code(typed)) return typed;
    return std::nullopt;
}

SlotDialog::SlotDialog(Database& db, const std::string& model, const std::string& hostname)
    : j_series_(is_j_series(db, model)) {
    if (model == "M10i")
        fill_fpc_selection(db, model, hostname);
    else
        fill_slot_selection(db, model, hostname);
}

void SlotDialog::fill_slot_selection(Database& db, const std::string& model,
                                     const std::string& host) {
    form_ = Form::slot_selection;
    caption_ = "Slot Selection";
    // Six combos, the first three shown. J-series enables three and other models four, so a fourth
    // J-series slot can be shown yet stays disabled and out of module_slots.
    const std::size_t first_disabled = j_series_ ? 3 : 4;
    combos_.assign(6, SlotCombo{});
    for (std::size_t i = 0; i < combos_.size(); ++i) {
        combos_[i].visible = i < 3;
        combos_[i].enabled = i < first_disabled;
        combos_[i].label = j_series_ ? "PIM" + std::to_string(i + 1) : "PIC" + std::to_string(i);
    }
    int n = 0;
    // Built-in rows offer nothing. Each other row adds its description to its first slot_count
    // combos and shows them. n ends as the count of the last such row, which the note and heading
    // report.
    for (const SlotMediaRow& row : slot_media_rows(db, model)) {
        if (row.built_in) continue;
        n = row.slot_count;
        for (int i = 0; i < n && i < static_cast<int>(combos_.size()); ++i) {
            combos_[i].items.push_back(row.slot_description);
            combos_[i].visible = true;
        }
    }
    const std::string count = std::to_string(n);
    if (j_series_) {
        note_visible_ = true;
        if (n == 3) {
            note_ = model + " has 3 PIM slots";
            height_ = 5200;
        } else {
            note_ = "Note : " + model + " has " + count + " PIM slots \r\n" +
                    "However we support only 3 PIM slots";
            height_ = 7230;
        }
        heading_ = "PIM Slot Selection for " + host + "(" + model + ")";
    } else {
        note_visible_ = false;
        height_ = 5500;
        heading_ = "PIC Slot Selection for " + host + "(" + model + ")." + " It has " + count +
                   " PIC slots";
    }
}

void SlotDialog::fill_fpc_selection(Database& db, const std::string& model,
                                    const std::string& host) {
    form_ = Form::fpc_selection;
    caption_ = "FPC Selection";
    heading_ = "PIC Slot Selection for " + host + "(" + model + ")\r\n" +
               " It has two FPCs (FPC0 and FPC1) , four PICs in each FPCs";
    height_ = 6795;
    // Eight combos, PIC0 to PIC3 for each FPC, all left visible and enabled. Every row's
    // description goes into every combo, with no built-in or count filter.
    combos_.assign(8, SlotCombo{});
    for (std::size_t i = 0; i < combos_.size(); ++i) combos_[i].label = "PIC" + std::to_string(i % 4);
    for (const SlotMediaRow& row : slot_media_rows(db, model))
        for (SlotCombo& c : combos_) c.items.push_back(row.slot_description);
}

std::string SlotDialog::shown_name(std::size_t index) const {
    // The FPC dialog shows PIC0 to PIC3 twice: its PICs are named with their FPC.
    if (form_ == Form::fpc_selection)
        return std::string(index < 4 ? "FPC0 " : "FPC1 ") + combos_[index].label;
    return combos_[index].label;
}

std::string SlotDialog::slot(std::size_t index) const {
    // Combos 0 to 3 are FPC0 and 4 to 7 are FPC1: index 5 gives "1/1". On J-series, index 0 gives
    // "1/0"; on other models, index 2 gives "0/2".
    if (form_ == Form::fpc_selection)
        return std::string(index < 4 ? "0/" : "1/") + std::to_string(index % 4);
    if (j_series_) return std::to_string(index + 1) + "/0";
    return "0/" + std::to_string(index);
}

std::vector<SlotModule> SlotDialog::modules(std::size_t index) const {
    std::vector<SlotModule> out;
    for (const std::string& item : combos_[index].items)
        if (auto m = module_of(item, form_ == Form::fpc_selection)) out.push_back(std::move(*m));
    return out;
}

std::vector<ModuleSlot> SlotDialog::module_slots() const {
    std::vector<ModuleSlot> out;
    for (std::size_t i = 0; i < combos_.size(); ++i)
        if (combos_[i].visible && combos_[i].enabled) out.push_back({slot(i), modules(i)});
    return out;
}

std::string SlotDialog::refusal(std::size_t index) const {
    std::vector<std::string> codes;
    for (const SlotModule& m : modules(index))
        if (std::find(codes.begin(), codes.end(), m.code) == codes.end()) codes.push_back(m.code);
    if (codes.empty()) return shown_name(index) + ": this slot takes no module";
    return shown_name(index) + ": choose a module from the list, or type the code of one (" +
           listed(codes) + ")";
}

bool SlotDialog::accept(Prompts& prompts) {
    const bool fpc = form_ == Form::fpc_selection;
    // Built apart from choices_, so a refusal leaves the earlier entries untouched. There are at
    // most eight combos, within the sixteen entries.
    std::array<std::string, kSlotChoices> entries{};
    for (std::size_t i = 0; i < combos_.size(); ++i) {
        const SlotCombo& combo = combos_[i];
        if (!chosen(combo.text)) continue;
        const auto code = slot_code(combo.text, fpc);
        const std::vector<SlotModule> offered = modules(i);
        // A valid typed code for a module this combo does not list is refused like any unknown
        // text. Example: J-series combo 0 holding "2-port T1 PIM" becomes "1/0#2-t1".
        if (!code || std::none_of(offered.begin(), offered.end(),
                                  [&](const SlotModule& m) { return m.code == *code; })) {
            prompts.message(refusal(i), "", Icon::none);
            return false;
        }
        entries[i] = slot(i) + "#" + *code;
    }
    // The whole array is replaced, so combos left unchosen now have empty entries even where an
    // earlier accept set them.
    choices_ = entries;
    return true;
}

}  // namespace trallis::designer
