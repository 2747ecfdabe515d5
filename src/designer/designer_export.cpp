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

namespace {

// The files an export to `jcf` writes (the text as named and where it leads,
// the table dump, the picture), for the own-files rule.
std::vector<fs::path> written_by_export(const fs::path& jcf) {
    const SetFiles files = set_files(jcf);
    return {files.given, files.text, files.tables, files.picture};
}

}  // namespace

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
            [&](const std::string& jcf) {
                return own_file_among(sim_, written_by_export(jcf)).has_value() ||
                       set_write_refusal(set_files(jcf), SetPicture::written).has_value() ||
                       (!design_path_.empty() &&
                        export_over_design(fs::absolute(design_path_), fs::absolute(jcf)));
            },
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

bool Designer::export_to(const fs::path& jcf) {
    if (nothing_to_export()) return false;
    if (const auto own = own_file_among(sim_, written_by_export(jcf))) {
        prompts_.message(own_file_refusal(*own), "", Icon::critical);
        return false;
    }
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
