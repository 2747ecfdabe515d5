// The designer's Export: the network written as a configuration text,
// table dump and picture that Open Exported File loads.
#include "designer/designer.h"

#include "designer/design_export.h"
#include "simulation/save_path.h"
#include "simulation/simulation.h"
#include "store/config_text.h"

namespace trallis::designer {

namespace fs = std::filesystem;

// ---- export ------------------------------------------------------------------

void Designer::export_network() {
    guarded([&] {
        give_up_cable();
        if (nothing_to_export()) return;
        // An export over the open design file is refused before any replace question.
        const std::string path = choose_save_path(
            prompts_, {"Export As", "jconfig(*.jcf)|*.jcf", user_folder(), true, "jcf"},
            [&](const std::string& jcf) {
                return !design_path_.empty() &&
                       export_over_design(fs::absolute(design_path_), fs::absolute(jcf));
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

bool Designer::export_to(const fs::path& jcf) {
    if (nothing_to_export()) return false;
    // The open design file stays a design file.
    if (!design_path_.empty()) {
        if (const auto over = export_over_design(fs::absolute(design_path_), fs::absolute(jcf))) {
            prompts_.message(export_over_design_message(jcf, *over), "", Icon::critical);
            return false;
        }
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
