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
        // The three files are decided once, for the refusal, the replace
        // question and the export alike.
        DecidedOnce<Outcome<SetFiles>> files_of(
            [](const std::string& jcf) { return set_files(jcf); });
        // An export over the open design file or one of the program's own
        // files is refused before any replace question, which is asked when
        // any of the three files is there.
        const Outcome<std::string> path = choose_save_path(
            prompts_, {"Export As", "jconfig(*.jcf)|*.jcf", user_folder(), true, "jcf", true},
            [&](const std::string& jcf) { return export_refusal(files_of(jcf)).has_value(); },
            [&](const std::string& jcf) {
                const SetFiles& files = *files_of(jcf);
                return std::vector<std::string>{files.text.string(), files.tables.string(),
                                                files.picture.string()};
            });
        if (!path) {
            prompts_.message("The network could not be exported: " + path.failure().text(), "",
                             Icon::critical);
            return;
        }
        if (!path->empty()) export_to(files_of(*path));
    });
}

bool Designer::has_devices() { return sim_.db.query_one("SELECT 1 FROM hostnames").has_value(); }

bool Designer::nothing_to_export() {
    // A refused host name marks the network designed without making a device.
    if (network_designed_ && has_devices()) return false;
    prompts_.message("No network has been designed to export", "Network Designer", Icon::critical);
    return true;
}

std::optional<std::string> Designer::export_refusal(const Outcome<SetFiles>& decided) {
    if (!decided)
        return "The network could not be exported: " + decided.failure().text() +
               "; nothing was written";
    const SetFiles& files = *decided;
    const Outcome<std::optional<OwnFile>> own =
        own_file_among(sim_, {files.given, files.text, files.tables, files.picture});
    if (!own)
        return "The network could not be exported to " + files.given.string() + ": " +
               own.failure().text() + "; nothing was written";
    if (*own) return own_file_refusal(**own);
    // The open design file stays a design file.
    if (!design_path_.empty()) {
        const Outcome<std::optional<fs::path>> over =
            export_over_design(fs::absolute(design_path_), files);
        if (!over)
            return "The network could not be exported to " + files.given.string() + ": " +
                   over.failure().text() + "; nothing was written";
        if (*over) return export_over_design_message(files.given, **over);
    }
    if (const auto names = export_names_refusal(files)) return names->reason;
    return std::nullopt;
}

bool Designer::export_to(const fs::path& jcf) { return export_to(set_files(jcf)); }

bool Designer::export_to(const Outcome<SetFiles>& files) {
    if (nothing_to_export()) return false;
    if (const auto why = export_refusal(files)) {
        prompts_.message(*why, "", Icon::critical);
        return false;
    }
    ExportInput in{canvas_, std::nullopt, sim_.journal_folder};
    if (description_edited_ && description_ != kDescriptionPlaceholder)
        in.description = description_;
    const Outcome<void> exported =
        export_design(sim_.db, sim_.file(kDefaultText), in, renderer_, *files);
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
