// The designer's Export: the network written as a configuration text,
// table dump and picture that Open Exported File loads.
#include "designer/designer.h"

#include <string>
#include <vector>

#include "designer/design_export.h"
#include "simulation/save_path.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "store/own_files.h"
#include "store/set_files.h"

namespace trallis::designer {

namespace fs = std::filesystem;

// ---- export ------------------------------------------------------------------

void Designer::export_network() {
    guarded([&] {
        give_up_cable();
        if (nothing_to_export()) return;
        // An export over the open design file or one of the program's own
        // files is refused before any replace question, which is asked when
        // any of the three files is there.
        const std::string path = choose_save_path(
            prompts_, {"Export As", "jconfig(*.jcf)|*.jcf", user_folder(), true, "jcf", true},
            [&](const std::string& jcf) { return export_refusal(jcf).has_value(); },
            [](const std::string& jcf) {
                const SetFiles files = set_files(jcf);
                return std::vector<std::string>{files.text.string(), files.tables.string(),
                                                files.picture.string()};
            });
        if (!path.empty()) export_to(path);
    });
}

bool Designer::has_devices() { return sim_.db.query_one("SELECT 1 FROM hostnames").has_value(); }

bool Designer::nothing_to_export() {
    // A refused host name marks the network designed without making a device.
    if (network_designed_ && has_devices()) return false;
    prompts_.message("No network has been designed to export", "Network Designer", Icon::critical);
    return true;
}

std::optional<std::string> Designer::export_refusal(const fs::path& jcf) {
    const SetFiles files = set_files(jcf);
    if (const auto own =
            own_file_among(sim_, {files.given, files.text, files.tables, files.picture}))
        return own_file_refusal(*own);
    // The open design file stays a design file.
    if (!design_path_.empty())
        if (const auto over = export_over_design(fs::absolute(design_path_), fs::absolute(jcf)))
            return export_over_design_message(jcf, *over);
    if (const auto names = export_names_refusal(files)) return names->reason;
    return std::nullopt;
}

bool Designer::export_to(const fs::path& jcf) {
    if (nothing_to_export()) return false;
    if (const auto why = export_refusal(jcf)) {
        prompts_.message(*why, "", Icon::critical);
        return false;
    }
    ExportInput in{canvas_, std::nullopt, sim_.journal_folder};
    if (description_edited_ && description_ != kDescriptionPlaceholder)
        in.description = description_;
    const Outcome<void> exported =
        export_design(sim_.db, sim_.file(kDefaultText), in, renderer_, jcf);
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
