#include "cli/session_actions.h"

#include <string>
#include <variant>
#include <vector>

#include "cli/console.h"
#include "shell/device_pick.h"
#include "shell/lab_load.h"
#include "simulation/error_boundary.h"
#include "simulation/prompts.h"
#include "simulation/save_path.h"
#include "simulation/simulation.h"
#include "store/load_save.h"
#include "store/set_files.h"

namespace trallis::session {

namespace {

constexpr const char* kConfigFilter = "jconfig(*.jcf)";
// The title of the box that says a lab cannot be found.
constexpr const char* kLabPathMissingTitle = "Load Lab";

FileChoice config_file_choice(const Simulation& sim, const char* title, const char* folder,
                              bool save) {
    // Save Config writes a ".jcf" file and its table dump, both named after
    // the whole name chosen: ".jcf" is added to a name that does not end in it.
    return {title, kConfigFilter, sim.file(folder).string(), save, save ? "jcf" : "", save};
}

void show(Prompts& prompts, const ActionResult& result, const std::string& title, Icon icon) {
    if (!result.message.empty()) prompts.message(result.message, title, icon);
}

// After a load the console shows its first device's prompt on a new line.
ActionResult with_prompt_line(Simulation& sim, ActionResult loaded) {
    if (!loaded.refused()) console_append(sim, {"\r\n", sim.prompt.cli_prompt});
    return loaded;
}

// A network load from the file that a dialog chooses.
ActionResult load_chosen_network(Simulation& sim, Prompts& prompts, std::string_view action,
                                 const FileChoice& choice, NetworkSource source) {
    ActionResult result = run_guarded(sim, action, [&] {
        const std::string chosen = prompts.choose_file(choice);
        if (chosen.empty()) return ActionResult{};
        return with_prompt_line(sim, load_network(sim, chosen, source));
    });
    show(prompts, result, "", Icon::none);
    return result;
}

}  // namespace

ActionResult load_config(Simulation& sim, Prompts& prompts) {
    return load_chosen_network(sim, prompts, "Load Config",
                               config_file_choice(sim, "Load Configuration", "config", false),
                               NetworkSource::saved_config);
}

ActionResult open_exported_file(Simulation& sim, Prompts& prompts) {
    return load_chosen_network(sim, prompts, "Open Exported File",
                               config_file_choice(sim, "Load Exported (jcf) File", "user", false),
                               NetworkSource::designer_export);
}

ActionResult save_config(Simulation& sim, Prompts& prompts) {
    ActionResult result = run_guarded(sim, "Save Config", [&] {
        const FileChoice choice = config_file_choice(sim, "Save Config As", "config", true);
        const std::string path = chosen_save_path(prompts, choice);
        if (path.empty()) return ActionResult{};
        // The files of the save are decided and checked once, for the
        // question and the save alike: a file that the save refuses, or
        // cannot look at, stops it before any question; a link put at a
        // name meanwhile is not followed again.
        std::variant<ClearedSave, ActionResult> checked = check_save(sim, path);
        if (const ActionResult* refused = std::get_if<ActionResult>(&checked)) return *refused;
        const ClearedSave& save = std::get<ClearedSave>(checked);
        const Outcome<bool> replace = replace_agreed(
            prompts, choice.title, {save.files().text.string(), save.files().tables.string()});
        if (!replace) return ActionResult::failed(kSaveFailedMessage, replace.failure());
        return *replace ? save_network(sim, save) : ActionResult{};
    });
    // A save that failed with the bare words of a failed save says why on the
    // next line, whether an outside reason (a folder that cannot be written)
    // or the save's own rule (a name ending in .tbl) stopped it; the other
    // refusals (one of the program's own files, a database error) say it
    // already.
    ActionResult shown = result;
    if (result.refused() && result.message == kSaveFailedMessage)
        shown.message += "\r\n" + result.reason;
    show(prompts, shown, "", Icon::none);
    return result;
}

ActionResult load_lab(Simulation& sim, Prompts& prompts, std::string_view title) {
    ActionResult result = run_guarded(sim, "Load Lab", [&] {
        return with_prompt_line(sim, trallis::load_lab(sim, title));
    });
    const bool missing = result.refused() && result.kind == FailureKind::missing;
    show(prompts, result, missing ? kLabPathMissingTitle : "",
         result.refused() ? Icon::critical : Icon::information);
    return result;
}

ActionResult select_device(Simulation& sim, Prompts& prompts, std::string_view device_name) {
    ActionResult result = run_guarded(sim, "Select device", [&] {
        const auto text = select_console_device(sim, device_name);
        if (!text) return ActionResult{"", device_pick_refusal(sim, device_name)};
        console_append(sim, *text);
        return ActionResult{};
    });
    // Only a failure of the database has a message to show.
    show(prompts, result, "", Icon::none);
    return result;
}

}  // namespace trallis::session
