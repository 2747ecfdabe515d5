// The state of a simulation: one object instead of module variables and
// window fields, passed by reference to everything that reads or writes it.
//
// Booleans are plain bools here; where they are stored in tables they are 0/1.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/database.h"
#include "platform/random_source.h"
#include "platform/text_document.h"
#include "platform/text_util.h"
#include "platform/written_file.h"
#include "simulation/cli_mode.h"
#include "simulation/console_text.h"
#include "simulation/device_kind.h"
#include "simulation/log_sink.h"
#include "simulation/observer.h"
#include "simulation/statement_handlers.h"

namespace trallis {

constexpr int kMaxDevices = 6;
constexpr int kCmdWords = 10;
constexpr int kRouterVbles = 4;

// The words of a statement as the grammar walk resolves them: slot k-1 holds
// level k's keyword as the grammar holds it, or its value as typed.
using CmdWords = std::array<std::string, kCmdWords>;

// The answer to every line and load while `opening_failed` holds.
inline constexpr const char* kNotOpenedMessage =
    "The simulation could not be opened. Close the simulator window and open it again.";

// The console's current device: its names in the tables, kind and model.
struct ConsoleDevice {
    std::string cur_devname;
    std::string cur_hostname;
    DeviceKind dev_type = DeviceKind::Router;
    std::string dev_model;
};

// The console's operational or configuration mode and what it prints for it.
struct PromptState {
    CliMode cli_mode = CliMode::Operational;
    std::string prompt_user_host;
    std::string prompt_char;     // ">" or "#"
    std::string cli_prompt;
    std::string edit_banner;

    // Rebuilds cli_prompt from its two parts.
    void rebuild_prompt() { cli_prompt = prompt_user_host + prompt_char; }
    // The prompt of a host: "user@" + host, then prompt_char.
    void set_prompt_host(const std::string& host) {
        prompt_user_host = "user@" + host;
        rebuild_prompt();
    }
    // `mode` at the top of the hierarchy: the ">" prompt and no banner, or
    // the "#" prompt under "[edit]".
    void enter_mode(CliMode mode) {
        cli_mode = mode;
        const bool operational = mode == CliMode::Operational;
        // Assigned by count and character: GCC 12 at -O2 takes `= ">"` for an
        // overlapping copy and warns (-Wrestrict), which a -Werror build refuses.
        prompt_char.assign(1, operational ? '>' : '#');
        if (operational)
            edit_banner.clear();
        else
            edit_banner = "[edit]";
        rebuild_prompt();
    }
};

// A telnet session: whether one is open and the device it was opened from.
struct TelnetSession {
    bool telnet_active = false;
    std::string telnet_origin_devname;
    std::string telnet_origin_hostname;
};

// The destination of ping, traceroute and telnet, and the progress that the
// timer shows of a running ping or a telnet connecting.
struct ReachProgress {
    std::string dest_address;
    bool dest_is_hostname = false;
    bool ping_running = false;
    bool telnet_connecting = false;
    std::int16_t timer_ticks = 0;
    std::int16_t telnet_dots = 0;
};

// The console's command history and the recall position of Up and Down.
struct CommandHistory {
    std::vector<std::string> hist_cmds;
    std::vector<std::string> hist_times;
    int hist_pos = 0;            // kept between -1 and the number of stored lines
    bool hist_started = false;
};

// The loaded network: its devices, diagram, PoE settings and the OSPF
// virtual links still waiting for their other end.
struct NetworkState {
    // Row i: device name (column 0) and host name (column 1) of dev_names row i.
    std::array<std::array<std::string, 2>, kMaxDevices> dev_list{};
    std::string net_description;
    std::string net_picture_path;
    std::string net_table_path;
    bool diagram_by_hosts = false;
    std::int16_t poe_guard_band = 0;
    std::string poe_management;
    // Half-configured OSPF virtual links: (device that configured its end,
    // device that owns the neighbour address), oldest first.
    struct HalfVirtualLink {
        std::string origin;
        std::string far;
    };
    std::vector<HalfVirtualLink> pending_virtual_links;
};

// The statement in progress: its words and output, the variables its row
// names, the hierarchy it renders and the files its answer last wrote.
struct StatementState {
    std::string cmd_output;
    CmdWords cmd_words{};
    // The word of cmd_words that the line preparation made from the line's
    // bracket group: its level (1..10), 0 when the line had none, and the text
    // it stands for (the group as typed).
    int bracket_word_level = 0;
    std::string bracket_word_text;
    std::array<std::string, kRouterVbles> router_vbles{};
    bool delete_confirm_pending = false;
    bool conf_prefix_help = false;
    bool render_hierarchy_pending = false;
    std::vector<std::string> hierarchy_lines{std::string()};
    std::int16_t pending_stmt_level = 0;  // statement level held for the hierarchy, 0 none
    // The brace rendering of the hierarchy that the last statement touched,
    // which the configuration-mode `show` lists (config_stmt.txt's text,
    // kept here only: nothing else reads that file). It belongs to the
    // device and the candidate the statement was typed into: whatever
    // replaces the candidate, or moves the console to another device,
    // forgets it.
    std::vector<std::string> statement_text;
    // show_op.txt as the show outputs last wrote it.
    WrittenFile last_output_file;

    // `show` lists nothing until the next statement.
    void forget_rendering() { statement_text.clear(); }
};

// The candidate configuration: its text and where it stands against the
// committed one.
struct ConfigState {
    // The candidate text (jconfig_tmp.jcf, its twin jconfig_tmp1.jcf) in
    // memory. While a statement is walked its edits wait there, to be written
    // once when it is accepted or taken back when it is refused.
    TextDocument candidate_text;
    bool candidate_edits_held = false;
    bool config_changed = false;
    bool committed_once = false;
    bool config_loaded = false;
    // The last opening of the simulator window failed: no network stands to
    // take a line, a load or a device pick until the next opening.
    bool opening_failed = false;
};

// What the windows hold that the engine reads or sets.
struct WindowState {
    // Enabled state of the window's buttons as last set (absent: enabled),
    // and that of the ping's buttons when the running ping started.
    std::map<std::string, bool, std::less<>> buttons_enabled;
    std::array<bool, 4> buttons_before_ping{true, true, true, true};
    bool labs_window_open = false;
    // The network designer's window is open: it owns the device tables then.
    bool designer_open = false;
};

struct Simulation {
    Simulation(Database& database, std::filesystem::path folder, Clock& clk, RandomSource& rnd)
        : db(database),
          program_folder(std::move(folder)),
          journal_folder(program_folder),
          clock(clk),
          random(rnd) {}

    // The one connection, the program folder and the injected services.
    Database& db;
    std::filesystem::path program_folder;
    // Where saved work (saves, exports, design files) is journaled while it is
    // written, so that the next start of any of the programs finishes it: the
    // one that start-up gives, else the program folder.
    std::filesystem::path journal_folder;
    // The program folder that program_folder is a scratch copy of, when a
    // tool works in one (empty otherwise): its files are as much the
    // program's own as the copy's, and no save writes over them.
    std::filesystem::path copied_from;
    Clock& clock;
    RandomSource& random;
    SimulationObserver* observer = &null_observer;
    // Where the reasons of refused actions go.
    LogSink* log = &null_log;
    // The handlers of accepted statements, registered by the subsystems.
    StatementHandlers statement_handlers;
    ConsoleText console;         // the console's whole text (txtConsole)

    // A file of the program folder.
    std::filesystem::path file(const std::string& name) const { return program_folder / name; }

    // The state, one part per topic.
    ConsoleDevice device;
    PromptState prompt;
    TelnetSession telnet;
    ReachProgress progress;
    CommandHistory history;
    NetworkState network;
    StatementState statement;
    ConfigState config;
    WindowState window;

private:
    static inline SimulationObserver null_observer{};
    static inline LogSink null_log{};
};

// What ends every answer of the console: the banner line in configuration
// mode, then the prompt.
inline std::string banner_and_prompt(const Simulation& sim) {
    if (sim.prompt.edit_banner.empty()) return sim.prompt.cli_prompt;
    return sim.prompt.edit_banner + std::string(kCrLf) + sim.prompt.cli_prompt;
}

}  // namespace trallis
