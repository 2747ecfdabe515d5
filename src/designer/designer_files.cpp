// The designer's design files: the design as a file holds it, Save and
// Open, and the check that the design was saved.
#include "designer/designer.h"

#include <algorithm>
#include <map>

#include <sys/stat.h>

#include "designer/design_rules.h"
#include "designer/device_interfaces.h"
#include "platform/file_identity.h"
#include "platform/file_set.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/save_path.h"
#include "simulation/simulation.h"
#include "store/own_files.h"
#include "store/set_files.h"

namespace trallis::designer {

namespace fs = std::filesystem;

namespace {

// What a path that is neither a file nor a folder names.
std::string special_file_kind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    return "something the designer cannot read";
}

}  // namespace

// ---- design files --------------------------------------------------------------

DesignFile Designer::current_design() {
    DesignFile d;
    std::map<std::string, std::size_t> index;
    for (PlacedDevice& p : placed_devices(sim_.db)) {
        index[to_lower(p.host)] = d.devices.size();
        d.devices.push_back({std::move(p.model), std::move(p.host), p.x, p.y, {}});
    }
    for (const DbRow& r : sim_.db.query(
             "SELECT mediatype, ipadd, maskadd, connected, todevice, tointerface, lineno, "
             "media_cat, label_x, label_y, Srno, hostname FROM IP_Info ORDER BY rowid")) {
        auto it = index.find(to_lower(r.text(11)));
        if (it == index.end()) continue;
        DesignInterface i;
        i.name = r.text(0);
        i.address = r.text(1).empty() ? "UA" : r.text(1);
        i.mask = r.text(2).empty() ? "UA" : r.text(2);
        i.connected = r.flag(3);
        i.far_host = r.text(4);
        i.far_interface = r.text(5);
        i.cable = static_cast<int>(r.integer(6));
        i.category = r.text(7);
        i.label_x = static_cast<int>(r.integer(8));
        i.label_y = static_cast<int>(r.integer(9));
        i.srno = static_cast<int>(r.integer(10));
        d.devices[it->second].interfaces.push_back(std::move(i));
    }
    d.counters = std::array<int, 3>{router_count_, switch_count_, pc_count_};
    d.description = description_;
    for (const CableLine& l : cables_) d.cables.push_back({l.x1, l.x2, l.y1, l.y2, l.colour});
    return d;
}

void Designer::take_snapshot() { snapshot_ = design_file_lines(current_design()); }

bool Designer::network_saved() {
    return snapshot_ && *snapshot_ == design_file_lines(current_design());
}

std::variant<fs::path, std::string> Designer::design_save_check(const std::string& chosen) const {
    const auto failed = [&](const Failure& failure) {
        return "The design could not be saved to " + chosen + ": " + failure.text();
    };
    const Outcome<fs::path> file = saved_file(chosen);
    if (!file) return failed(file.failure());
    const Outcome<std::optional<OwnFile>> own = own_file_among(sim_, {chosen, *file});
    if (!own) return failed(own.failure());
    if (*own) return own_file_refusal(**own);
    return *file;
}

bool Designer::write_design(const std::string& chosen, const fs::path& file) {
    // Journaled, so that a save cut off in any folder is finished at the next start.
    const Outcome<void> saved =
        save_journaled(file, crlf_lines(design_file_lines(current_design())), sim_.journal_folder);
    if (!saved) {
        // The words name the file that the step was about, as the other
        // saves tell it.
        Failure step = saved.failure();
        step.reason = failure_words(step, sim_.journal_folder);
        prompts_.message("The design could not be saved to " + chosen + ": " + step.text(), "",
                         Icon::critical);
        return false;
    }
    design_path_ = chosen;
    take_snapshot();
    return true;
}

bool Designer::save_design_as() {
    const FileChoice choice = design_save_choice();
    const std::string chosen = chosen_save_path(prompts_, choice);
    if (chosen.empty()) return false;
    // The file written is decided and checked once, for the question and
    // the save alike.
    std::variant<fs::path, std::string> checked = design_save_check(chosen);
    if (const std::string* refused = std::get_if<std::string>(&checked)) {
        prompts_.message(*refused, "", Icon::critical);
        return false;
    }
    const fs::path& file = std::get<fs::path>(checked);
    const Outcome<bool> replace = replace_agreed(prompts_, choice.title, {file.string()});
    if (!replace) {
        prompts_.message("The design could not be saved to " + chosen + ": " +
                             replace.failure().text(),
                         "", Icon::critical);
        return false;
    }
    return *replace && write_design(chosen, file);
}

Designer::Unsaved Designer::settle_unsaved_design() {
    // A name answered with blanks or refused marks the network designed
    // without making a device: an empty design never saved asks nothing.
    if (!network_designed_ || network_saved() || (!snapshot_ && !has_devices()))
        return Unsaved::none;
    switch (prompts_.ask("Do you want to save the network", "Save the Network?", Icon::question,
                         Buttons::yes_no_cancel)) {
        case Answer::yes:
            // A cancelled or failed save keeps the design.
            return save_design_as() ? Unsaved::saved : Unsaved::kept;
        case Answer::no: return Unsaved::discarded;
        default: return Unsaved::kept;
    }
}

void Designer::save_design() {
    guarded([&] {
        give_up_cable();
        // A design file names at least one device: the reader refuses any other.
        if (!network_designed_ || !has_devices()) {
            prompts_.message("No Network has been designed to save", "", Icon::critical);
            return;
        }
        (void)save_design_as();
    });
}

std::string Designer::store_design(const DesignFile& design) {
    Transaction t(sim_.db);
    pgmexit();
    for (const DesignDevice& dev : design.devices) {
        auto sno = sim_.db.query_one(
            "SELECT Sno FROM devicetemplate WHERE device = ? COLLATE BINARY ORDER BY rowid",
            dev.model);
        sim_.db.run("INSERT INTO hostnames (hostname, xpos, ypos, devtempid) VALUES (?, ?, ?, ?)",
                    dev.host, dev.x, dev.y, sno->integer(0));
        for (const DesignInterface& i : dev.interfaces) {
            if (auto e = stored_address_error(sim_.db, dev, i); !e.empty()) return e;
            sim_.db.run(
                "INSERT INTO IP_Info (mediatype, ipadd, maskadd, hostname, connected, "
                "todevice, tointerface, lineno, media_cat, label_x, label_y, Srno) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                i.name, i.address, i.mask, dev.host, i.connected ? 1 : 0, i.far_host,
                i.far_interface, i.cable, i.category, i.label_x, i.label_y, i.srno);
        }
    }
    // The switches of the design, and only they, keep or get a MAC address.
    std::vector<std::string> switches;
    for (const DesignDevice& dev : design.devices)
        if (kind_of_model(sim_.db, dev.model) == PaletteKind::sw) switches.push_back(dev.host);
    for (const DbRow& r : sim_.db.query("SELECT dev_name FROM switch_macaddr")) {
        const bool kept = std::any_of(switches.begin(), switches.end(),
                                      [&](const std::string& s) { return iequals(s, r.text(0)); });
        if (!kept) sim_.db.run("DELETE FROM switch_macaddr WHERE dev_name = ?", r.text(0));
    }
    for (const std::string& s : switches) ensure_switch_mac(sim_.db, sim_.random, s);
    t.commit();
    return {};
}

void Designer::apply_design(const DesignFile& design, const std::string& path) {
    cable_drawing_ = moving_device_ = move_armed_ = false;
    design_path_ = path;
    network_designed_ = description_edited_ = true;
    drawing_.reset();
    cables_.clear();
    for (const DesignCable& c : design.cables)
        cables_.push_back({c.x1, c.y1, c.x2, c.y2, static_cast<std::uint32_t>(c.colour), 1});
    if (design.counters) {
        router_count_ = (*design.counters)[0];
        switch_count_ = (*design.counters)[1];
        pc_count_ = (*design.counters)[2];
    }
    description_ = design.description.value_or("");
    // The placeholder may also stand as an empty line and then the text with
    // capitals: either form means the network has no description.
    if (description_.empty() || description_ == kDescriptionPlaceholder ||
        description_ == "\r\nPlease enter the Description of the Network here") {
        description_ = std::string(kDescriptionPlaceholder);
        description_edited_ = false;
    }
    // Another design: its labels are laid out whole.
    label_layout_ = LabelLayout();
    repaint();
    take_snapshot();
}

bool Designer::open_design_file(const fs::path& file) {
    std::string error;
    std::optional<DesignFile> design;
    Outcome<std::vector<std::string>> lines = std::vector<std::string>();
    const Outcome<std::optional<struct stat>> standing = look_up(file);
    // A link loop or a name too long: the system's words, not "missing".
    if (!standing)
        error = "it cannot be read: " + standing.failure().reason;
    else if (!*standing)
        error = "the file does not exist";
    else if (S_ISDIR((*standing)->st_mode))
        error = "it is a folder";
    else if (!S_ISREG((*standing)->st_mode))
        error = "it is not a file but " + special_file_kind((*standing)->st_mode);
    else if (lines = read_design_lines(file); !lines)
        error = lines.failure().kind == FailureKind::system || lines.failure().kind == FailureKind::missing
                    ? "it cannot be read: " + lines.failure().reason
                    : lines.failure().reason;
    else if (Outcome<DesignFile> parsed = parse_design_file(sim_.db, *lines); !parsed)
        error = parsed.failure().reason;
    else {
        design = std::move(*parsed);
        error = design_rule_error(sim_, *design);
    }
    if (error.empty()) {
        pull_in_names(*design);
        error = store_design(*design);
    }
    if (!error.empty()) {
        prompts_.message("The design file " + file.filename().string() +
                             " cannot be opened: " + error,
                         "", Icon::critical);
        return false;
    }
    apply_design(*design, file.string());
    return true;
}

void Designer::open_design() {
    guarded([&] {
        give_up_cable();
        // The design open now is not replaced without the question of Exit.
        if (settle_unsaved_design() == Unsaved::kept) return;
        const std::string path = prompts_.choose_file(
            {"Open Network File", std::string(kDesignFilter), user_folder(), false, ""});
        if (!path.empty()) open_design_file(path);
    });
}

}  // namespace trallis::designer
