#include "cli/simulator_session.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/console.h"
#include "platform/text_file.h"
#include "simulation/console_device.h"
#include "simulation/error_boundary.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "store/host_names.h"
#include "store/config_text_shape.h"
#include "store/load_save.h"
#include "store/statement_hierarchy.h"
#include "store/table_families.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

// The six rows of the device list are full.
struct OpeningFailed {};

void set_default_network(Simulation& sim) {
    sim.network.net_description =
        "The default lab consists of 3 routers R1, R2, and R3"
        "(M10) with console terminals attached."
        "The physical configuration is as shown in the diagram.";
    sim.network.net_picture_path = sim.file("harnwick-fig.jpg").string();
    sim.network.net_table_path = sim.file("harnwick-fig.tbl").string();
}

// The device list of the opened network, and no row of a network before:
// the rows after its last device are empty, so that no lookup (a name's
// check, a device pick, a name's address) finds a device that is gone.
void read_device_list(Simulation& sim) {
    for (auto& listed : sim.network.dev_list)
        for (std::string& name : listed) name.clear();
    std::size_t i = 0;
    for (const DbRow& row : sim.db.query("SELECT dev_name FROM dev_names ORDER BY rowid")) {
        if (i >= sim.network.dev_list.size()) throw OpeningFailed{};
        sim.network.dev_list[i][0] = row.text(0);
        sim.network.dev_list[i][1] = row.text(0);
        ++i;
    }
}

// The default configuration text, checked whole against the default lab's
// devices before anything is reset: an unreadable text is a file error, an
// empty or cut-short one a refusal (none when it is whole).
std::optional<ActionResult> default_text_refusal(Simulation& sim, std::vector<std::string>& lines) {
    lines = read_lines_strict(sim.file(kDefaultText));
    std::vector<std::string> devices;
    for (const DbRow& row : sim.db.query("SELECT dev_name FROM dev_names_def ORDER BY rowid"))
        devices.push_back(row.text(0));
    // Too many devices for the device list: that step refuses the opening.
    if (devices.size() > sim.network.dev_list.size()) return std::nullopt;
    const std::string fault = config_text_fault(lines, devices);
    if (fault.empty()) return std::nullopt;
    return ActionResult{"The default configuration " + sim.file(kDefaultText).string() +
                            " is empty or damaged: the simulation cannot start on it.",
                        std::string(kDefaultText) + ": " + fault};
}

// A progress that the window no longer shows ends with the opening.
void end_progress(Simulation& sim) {
    if (sim.progress.ping_running) restore_ping_buttons(sim);
    sim.progress.ping_running = false;
    sim.progress.telnet_connecting = false;
    sim.statement.delete_confirm_pending = false;
    sim.observer->progress_timer(false);
}

}  // namespace

std::string welcome_text() {
    return std::string(10, ' ') +
           "The router simulator is a software-based tool provided for learning purpose.\r\n" +
           std::string(34, ' ') + "Press \"Enter\" to start";
}

namespace {

ActionResult open_simulator_steps(Simulation& sim) {
    end_progress(sim);
    set_button_enabled(sim, "cmdViewLabs", true);
    set_default_network(sim);
    std::vector<std::string> default_lines;
    if (auto refusal = default_text_refusal(sim, default_lines)) return *refusal;
    try {
        // Emptied first: a write that fails here has changed nothing yet.
        check_written(clear_statement_text(sim), sim.file(kStatementText));
        if (const Outcome<void> copied = write_working_files(sim, default_lines); !copied) {
            Failure failure = copied.failure();
            failure.reason = "cannot copy " + std::string(kDefaultText) +
                             " to the working texts: " + failure.reason;
            throw FailureError(std::move(failure).about(sim.program_folder));
        }
        reset_to_default_network(sim.db);
        read_device_list(sim);
        clear_configuration_tables(sim.db);
        give_default_models(sim.db);
        set_rollback_rows_to_committed(sim.db);
        host_names_follow_text(sim, default_lines);
    } catch (const OpeningFailed&) {
        // An opening that cannot load the device list says what a failed
        // network load says.
        return {kLoadFailedMessage, "the device list holds more than " +
                                        std::to_string(sim.network.dev_list.size()) + " devices"};
    }
    sim.network.pending_virtual_links.clear();
    rebuild_device_table(sim.db);
    switch_console_device(sim, sim.network.dev_list[0][0], sim.network.dev_list[0][1],
                          CliMode::Operational);
    console_replace(sim, welcome_text());
    sim.observer->clock_shown(clock_text(sim.clock.now()));
    sim.config.config_changed = false;
    sim.config.config_loaded = false;
    sim.config.committed_once = false;
    sim.network.poe_guard_band = 0;
    sim.network.poe_management.clear();
    sim.network.diagram_by_hosts = false;
    return {};
}

}  // namespace

std::string open_simulator(Simulation& sim) {
    const ActionResult result =
        run_guarded(sim, "Network Simulator", [&] { return open_simulator_steps(sim); });
    sim.config.opening_failed = result.refused();
    return result.message;
}

void close_simulator(Simulation& sim) {
    sim.prompt.edit_banner.clear();
    sim.prompt.prompt_user_host.clear();
    sim.prompt.prompt_char.clear();
    sim.prompt.cli_mode = CliMode::Operational;
    sim.prompt.cli_prompt.clear();
    sim.statement.cmd_output.clear();
    sim.device.cur_hostname.clear();
    sim.device.cur_devname.clear();
    sim.telnet.telnet_active = false;
    sim.network.diagram_by_hosts = false;
    sim.history.hist_started = false;
}

void rebuild_device_table(Database& db) {
    Transaction tx(db);
    db.run("DELETE FROM Device");
    db.run(
        "INSERT INTO Device (Dev_Index, Dev_Cat, Device_Name) "
        "SELECT Dev_Index, Dev_Cat, Device_Name FROM Device_def ORDER BY rowid");
    tx.commit();
}

}  // namespace trallis
