#include "store/load_save.h"

#include <array>
#include <exception>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "store/config_text_shape.h"
#include "store/file_names.h"
#include "store/table_dump.h"
#include "store/table_families.h"
#include "store/text_snapshot.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFilter = "jconfig(*.jcf)";

enum class NetworkSource { saved_config, designer_export, lab };

class LoadFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The progress bar runs while an exported network or a lab is opened.
class Progress {
public:
    Progress(Simulation& sim, bool shown) : sim_(sim), shown_(shown) {}
    ~Progress() {
        if (shown_) sim_.observer->progress_bar(false, 0, kSteps);
    }
    void set(int value) {
        if (shown_) sim_.observer->progress_bar(true, value, kSteps);
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

private:
    static constexpr int kSteps = 5;
    Simulation& sim_;
    bool shown_;
};

// The devices of the network as the tables hold them now.
std::vector<std::string> current_devices(Database& db) {
    std::vector<std::string> names;
    for (const DbRow& r : db.query("SELECT dev_name FROM dev_names ORDER BY rowid"))
        names.push_back(r.text(std::size_t{0}));
    return names;
}

// Reads a configuration text and checks it against the devices; throws
// LoadFailed with the reason when it is missing or not whole.
std::vector<std::string> whole_text(const fs::path& file,
                                    const std::vector<std::string>& devices) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) throw LoadFailed("cannot read " + file.string());
    auto lines = read_lines(file);
    const std::string fault = config_text_fault(lines, devices);
    if (!fault.empty()) throw LoadFailed(file.filename().string() + " " + fault);
    return lines;
}

// Everything a load replaces, as it was before, to put back when it fails.
struct LoadUndo {
    explicit LoadUndo(Simulation& s)
        : sim(s), guard_band(s.poe_guard_band), management(s.poe_management) {
        for (const char* name : {kCommittedText, kCandidateText, kScratchText})
            texts.keep(s.file(name));
    }
    void restore() {
        texts.restore();
        sim.poe_guard_band = guard_band;
        sim.poe_management = management;
    }
    Simulation& sim;
    TextSnapshot texts;
    decltype(Simulation::poe_guard_band) guard_band;
    decltype(Simulation::poe_management) management;
};

// The console after a load: the first device, operational mode.
void take_loaded_network(Simulation& sim, const decltype(Simulation::dev_list)& devices,
                         const std::optional<DbRow>& device_row) {
    sim.dev_list = devices;
    sim.cur_devname = sim.dev_list[0][0];
    sim.cur_hostname = sim.dev_list[0][1];
    if (device_row) {
        sim.dev_type = static_cast<std::int16_t>(device_row->integer(std::size_t{0}));
        sim.dev_model = device_row->text(std::size_t{1});
    }
    sim.prompt_char = ">";
    sim.set_prompt_host(sim.cur_hostname);
    // The console is back in operational mode as a whole: no banner of the
    // replaced configuration above the ">" prompt, and no delete question of
    // it left waiting for an answer.
    sim.edit_banner.clear();
    sim.cli_mode = "om";
    sim.delete_confirm_pending = false;
}

ButtonResult load_network(Simulation& sim, const fs::path& chosen, NetworkSource source) {
    if (chosen.empty()) return {};
    // A lab is opened as an export is, apart from where its diagram's devices
    // are found (below).
    const bool exported = source != NetworkSource::saved_config;
    Progress progress(sim, exported);
    progress.set(1);

    LoadUndo undo(sim);
    // Every name starts empty. (Not value-initialised with braces: clang 14,
    // which builds the fuzz targets, crashes on that line.)
    decltype(sim.dev_list) devices;
    std::optional<DbRow> device_row;
    std::optional<TableDump> dump;
    try {
        // Read and check both files whole before anything changes.
        std::string reason;
        dump = read_table_dump(sim.db, tbl_path_for(chosen), &reason);
        if (!dump) throw LoadFailed(reason);
        const auto names = dump_device_names(*dump);
        if (names.empty() || names.size() > devices.size()) throw LoadFailed("device count");
        const auto text = whole_text(chosen, names);

        Transaction t(sim.db);
        if (!write_working_files(sim, text)) throw LoadFailed("cannot write the working texts");
        progress.set(2);
        progress.set(3);
        // The switch tables and PoE settings of the network before go with it.
        clear_stp_vlan_tables(sim);
        apply_table_dump(sim.db, *dump);
        progress.set(4);

        const auto rows = sim.db.query("SELECT dev_num, dev_name FROM dev_names ORDER BY rowid");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            devices[i][0] = rows[i].text(std::size_t{1});
            devices[i][1] = devices[i][0];
        }
        progress.set(5);
        device_row = sim.db.query_one(
            "SELECT Dev_Index, Dev_Cat FROM Device WHERE Device_Name = ? ORDER BY rowid",
            devices[0][1]);

        if (exported) {
            // An STP row for every device of an exported network, committed
            // as well, so that the spanning tree stands before the first commit.
            for (const char* table : {"stp_details_temp", "stp_details_pmt"})
                for (const DbRow& r : rows)
                    sim.db.run("INSERT INTO " + std::string(table) + " (dev_num, dev_name) VALUES (?, ?)",
                               r.integer(std::size_t{0}), r.text(std::size_t{1}));
        }
        t.commit();
    } catch (const std::exception& e) {
        undo.restore();
        return {kLoadFailedMessage, "", e.what()};
    }

    sim.net_description.clear();
    if (exported) sim.net_picture_path = fs::path(chosen).replace_extension(".jpg").string();
    // A lab's table dump carries its picture's hot spots.
    if (source == NetworkSource::lab) sim.net_table_path = tbl_path_for(chosen).string();
    apply_dump_trailer(sim, *dump);
    take_loaded_network(sim, devices, device_row);
    // The diagram window places an exported network's devices by the
    // designer's host positions.
    // A lab's devices are found by the hot spots of its table dump instead.
    if (exported) sim.diagram_by_hosts = source == NetworkSource::designer_export;
    return {"", "\r\n" + sim.cli_prompt, ""};
}

bool is_file(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

bool copy_to_working_files(Simulation& sim, const fs::path& source) {
    if (!is_file(source)) return false;
    return write_working_files(sim, read_lines(source));
}

bool write_working_files(Simulation& sim, const std::vector<std::string>& lines) {
    TextSnapshot texts;
    const std::array<fs::path, 3> targets = {sim.file(kCommittedText), sim.file(kCandidateText),
                                             sim.file(kScratchText)};
    for (const auto& f : targets) texts.keep(f);
    for (const auto& f : targets) {
        if (!write_lines(f, lines)) {
            texts.restore();
            return false;
        }
    }
    return true;
}

FileDialogRequest load_config_dialog(const Simulation& sim) {
    return {"Load Configuration", kFilter, sim.file("config"), false};
}

FileDialogRequest open_export_dialog(const Simulation& sim) {
    return {"Load Exported (jcf) File", kFilter, sim.file("user"), false};
}

FileDialogRequest save_config_dialog(const Simulation& sim) {
    return {"Save Config As", kFilter, sim.file("config"), true};
}

ButtonResult cmdLoadConfig_Click(Simulation& sim, const fs::path& chosen) {
    return load_network(sim, chosen, NetworkSource::saved_config);
}

ButtonResult cmdopenexport_Click(Simulation& sim, const fs::path& chosen) {
    return load_network(sim, chosen, NetworkSource::designer_export);
}

ButtonResult load_lab_network(Simulation& sim, const fs::path& text) {
    return load_network(sim, text, NetworkSource::lab);
}

ButtonResult cmdSaveConfig_Click(Simulation& sim, const fs::path& chosen) {
    if (chosen.empty()) return {};
    const fs::path tables = tbl_path_for(chosen);
    TextSnapshot files;
    files.keep(chosen);
    files.keep(tables);
    // The committed text with the committed tables.
    const auto committed = read_lines(sim.file(kCommittedText));
    std::string reason = "cannot write " + chosen.string();
    bool saved = false;
    try {
        saved = write_lines(chosen, committed) && save_tables(sim, tables);
    } catch (const std::exception& e) {
        reason = e.what();
    }
    if (!saved) {
        files.restore();
        return {kSaveFailedMessage, "", reason};
    }
    return {};
}

void load_check(Simulation& sim, const std::string& command_line) {
    const auto words = words_of(command_line);
    // Any piece of the word "override" is taken for it, as its abbreviations are.
    if (sim.edit_banner != "[edit]" || words.size() != 3 ||
        std::string("override").find(words[1]) == std::string::npos) {
        sim.cmd_output = "Command not found";
        return;
    }
    const fs::path source = sim.file(words[2] + ".jcf");
    if (!is_plain_file_name(words[2]) || !is_file(source)) {
        sim.cmd_output = "File Not Found";
        return;
    }
    std::vector<std::string> lines;
    try {
        lines = whole_text(source, current_devices(sim.db));
    } catch (const LoadFailed&) {
        sim.cmd_output = kLoadFailedMessage;
        return;
    }
    if (!write_candidate_texts(sim, lines)) {
        sim.cmd_output = kLoadFailedMessage;
        return;
    }
    sim.config_changed = true;
    sim.cmd_output = "load complete";
    sim.config_loaded = true;
}

void save_check(Simulation& sim, const std::string& command_line) {
    const auto words = words_of(command_line);
    if (sim.edit_banner != "[edit]" || words.size() != 2) {
        sim.cmd_output = "Command not found";
        return;
    }
    if (!is_plain_file_name(words[1])) {
        sim.cmd_output = kSaveFailedMessage;
        return;
    }
    const fs::path candidate = sim.file(kCandidateText);
    if (!is_file(candidate)) {
        sim.cmd_output = "File Not Found";
        return;
    }
    const fs::path text = sim.file("config") / (words[1] + ".jcf");
    const fs::path tables = sim.file("config") / (words[1] + ".tbl");
    TextSnapshot files;
    files.keep(text);
    files.keep(tables);
    bool saved = false;
    try {
        // The candidate text with the committed tables.
        saved = write_lines(text, read_lines(candidate)) && save_tables(sim, tables);
    } catch (const std::exception&) {
        saved = false;
    }
    if (!saved) {
        files.restore();
        sim.cmd_output = kSaveFailedMessage;
        return;
    }
    sim.config_changed = true;
}

}  // namespace trallis
