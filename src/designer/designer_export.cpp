// The designer's Export: the network written as a configuration text,
// table dump and picture that Open Exported File loads.
#include "designer/designer.h"

#include <string>
#include <variant>
#include <vector>

#include "designer/design_export.h"
#include "simulation/save_path.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "store/set_files.h"

namespace trallis::designer {

namespace fs = std::filesystem;

// ---- export ------------------------------------------------------------------

void Designer::export_network() {
    guarded([&] {
        give_up_cable();
        if (nothing_to_export()) return;
        const FileChoice choice{"Export As", "jconfig(*.jcf)|*.jcf", user_folder(), true, "jcf",
                                true};
        const std::string path = chosen_save_path(prompts_, choice);
        if (path.empty()) return;
        // The three files are decided and checked once, for the question and
        // the export alike: an export over the open design file or one of
        // the program's own files, or one whose files cannot be looked at,
        // is refused before any replace question, which is asked when any
        // of the three files is there.
        std::variant<ClearedExport, std::string> checked = export_check(path);
        if (const std::string* refused = std::get_if<std::string>(&checked)) {
            prompts_.message(*refused, "", Icon::critical);
            return;
        }
        const ClearedExport& cleared = std::get<ClearedExport>(checked);
        const SetFiles& files = cleared.files();
        const Outcome<bool> replace = replace_agreed(
            prompts_, choice.title,
            {files.text.string(), files.tables.string(), files.picture.string()});
        if (!replace) {
            prompts_.message(export_failed_message(files.given, replace.failure().text()), "",
                             Icon::critical);
            return;
        }
        if (*replace) write_export(cleared);
    });
}

bool Designer::has_devices() { return sim_.db.query_one("SELECT 1 FROM hostnames").has_value(); }

bool Designer::nothing_to_export() {
    // A refused host name marks the network designed without making a device.
    if (network_designed_ && has_devices()) return false;
    prompts_.message("No network has been designed to export", "Network Designer", Icon::critical);
    return true;
}

std::variant<ClearedExport, std::string> Designer::export_check(const fs::path& jcf) {
    return check_export(sim_, jcf, design_path_.empty() ? fs::path() : fs::absolute(design_path_));
}

bool Designer::export_to(const fs::path& jcf) {
    if (nothing_to_export()) return false;
    std::variant<ClearedExport, std::string> checked = export_check(jcf);
    if (const std::string* refused = std::get_if<std::string>(&checked)) {
        prompts_.message(*refused, "", Icon::critical);
        return false;
    }
    return write_export(std::get<ClearedExport>(checked));
}

bool Designer::write_export(const ClearedExport& cleared) {
    ExportInput in{canvas_, std::nullopt, sim_.journal_folder};
    if (description_edited_ && description_ != kDescriptionPlaceholder)
        in.description = description_;
    const Outcome<void> exported =
        export_design(sim_.db, sim_.file(kDefaultText), in, renderer_, cleared);
    if (!exported) {
        prompts_.message(exported.failure().reason, "", Icon::critical);
        return false;
    }
    const auto devices = sim_.db.query_one("SELECT COUNT(*) FROM hostnames");
    if (devices && devices->integer(0) > kMaxDevices)
        prompts_.message(
            "The network was exported, but the simulator cannot open a network of "
            "more than six devices",
            "", Icon::none);
    return true;
}

}  // namespace trallis::designer
