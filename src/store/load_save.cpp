#include "store/load_save.h"

#include <optional>
#include <system_error>

#include "platform/database.h"
#include "platform/file_identity.h"
#include "platform/file_set.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/console_device.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"
#include "simulation/window_buttons.h"
#include "store/config_text.h"
#include "store/config_text_shape.h"
#include "store/file_names.h"
#include "store/host_names.h"
#include "store/own_files.h"
#include "store/set_files.h"
#include "store/set_stamp.h"
#include "store/table_dump.h"
#include "store/table_families.h"

namespace trallis {

namespace fs = std::filesystem;

namespace {

// A load or save refused on the way by what a file holds.
FailureError malformed(const std::string& why) {
    return FailureError(Failure::of(FailureKind::malformed, why));
}

// A write of the texts that failed, in words, about `file` unless it names
// the file itself.
FailureError write_failed(const Outcome<void>& written, const std::string& words,
                          const fs::path& file) {
    Failure failure = written.failure();
    failure.reason = words + ": " + failure.reason;
    return FailureError(std::move(failure).about(file));
}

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

// A configuration text as read from a file, its set stamp taken off.
struct StampedText {
    std::vector<std::string> lines;
    std::optional<std::string> stamp;
};

// The lines of a file that must be read whole; throws FailureError naming
// the file, with the system's reason, when it cannot be.
std::vector<std::string> readable_lines(const fs::path& file) {
    const Outcome<std::string> bytes = read_network_file(file);
    if (!bytes) throw FailureError(bytes.failure());
    return lines_of(*bytes);
}

// Reads a configuration text, its stamp taken off; throws FailureError with
// the reason when it cannot be read.
StampedText stamped_text(const fs::path& file) {
    StampedText text{readable_lines(file), std::nullopt};
    text.stamp = take_set_stamp(text.lines);
    return text;
}

// Checks a text read from `file` against the devices; throws FailureError
// with the reason when it is not whole.
void check_whole(const StampedText& text, const fs::path& file,
                 const std::vector<std::string>& devices) {
    const std::string fault = config_text_fault(text.lines, devices);
    if (!fault.empty()) throw malformed(file.filename().string() + ": " + fault);
}

// Reads a configuration text and checks it against the devices; throws
// FailureError with the reason when it is missing or not whole.
StampedText whole_text(const fs::path& file, const std::vector<std::string>& devices) {
    StampedText text = stamped_text(file);
    check_whole(text, file, devices);
    return text;
}

// The settings a load replaces besides tables and texts (which their
// transaction and file set put back), put back when it stops on the way,
// whatever stops it, unless it went through (kept).
struct LoadUndo {
    explicit LoadUndo(Simulation& s)
        : sim(s), guard_band(s.network.poe_guard_band), management(s.network.poe_management) {}
    ~LoadUndo() {
        if (kept) return;
        sim.network.poe_guard_band = guard_band;
        sim.network.poe_management = management;
    }
    LoadUndo(const LoadUndo&) = delete;
    LoadUndo& operator=(const LoadUndo&) = delete;
    bool kept = false;
    Simulation& sim;
    decltype(NetworkState::poe_guard_band) guard_band;
    decltype(NetworkState::poe_management) management;
};

// The working texts of the program folder, each to hold `lines`; the
// rollback copy too, so that no text of a network before remains.
Outcome<void> stage_working_files(Simulation& sim, FileSet& texts,
                                  const std::vector<std::string>& lines) {
    for (const char* name : {kCommittedText, kCandidateText, kScratchText, kRollbackText})
        if (Outcome<void> staged = texts.stage_lines(sim.file(name), lines); !staged) return staged;
    return {};
}

// An STP row for every device that the loaded tables give none (an export,
// a save without switch sections), committed as well, so that the spanning
// tree stands before the first commit. A device's own rows stay.
void give_stp_rows(Database& db, const std::vector<DbRow>& devices) {
    for (const char* table : {"stp_details_temp", "stp_details_pmt"})
        for (const DbRow& r : devices)
            db.run("INSERT INTO " + std::string(table) + " (dev_num, dev_name) SELECT ?, ? "
                   "WHERE NOT EXISTS (SELECT 1 FROM " + std::string(table) + " WHERE dev_name = ?)",
                   r.integer(std::size_t{0}), r.text(std::size_t{1}), r.text(std::size_t{1}));
}

// A ping or a telnet connection belongs to the network before: it ends with
// that network, and its timer stops.
void end_reach_progress(Simulation& sim) {
    const bool timed = sim.progress.ping_running || sim.progress.telnet_connecting;
    if (sim.progress.ping_running) restore_ping_buttons(sim);
    sim.progress.ping_running = false;
    sim.progress.telnet_connecting = false;
    sim.progress.dest_address.clear();
    if (timed) sim.observer->progress_timer(false);
    sim.telnet.telnet_active = false;
    // Nor is any line of its output left to show.
    sim.statement.cmd_output.clear();
}

// The lines of a working text to be saved, whole for the network's devices;
// throws FailureError with the reason when it cannot be read or is not whole,
// so that a save never replaces a saved configuration with a broken text.
std::vector<std::string> text_to_save(Simulation& sim, const fs::path& file) {
    std::vector<std::string> lines = readable_lines(file);
    const std::string fault = config_text_fault(lines, current_devices(sim.db));
    if (!fault.empty()) throw malformed(file.filename().string() + " is not whole: " + fault);
    return lines;
}

// The console after a load: the first device, operational mode, on the
// devices of the loaded network under the host names of its text (`devices`,
// read with the first device's kind and model before the load was made).
void take_loaded_network(Simulation& sim, const decltype(NetworkState::dev_list)& devices,
                         std::optional<StoredDevice> first) {
    end_reach_progress(sim);
    sim.network.dev_list = devices;
    // The console is back in operational mode as a whole: no banner of the
    // replaced configuration above the ">" prompt, and no delete question of
    // it left waiting for an answer.
    switch_console_device(sim, devices[0][0], devices[0][1], CliMode::Operational,
                          std::move(first));
    sim.statement.delete_confirm_pending = false;
    // Nor does `show` list a statement typed into the network before.
    sim.statement.forget_rendering();
}

}  // namespace

Outcome<void> copy_to_working_files(Simulation& sim, const fs::path& source) {
    const Outcome<std::string> bytes = read_text_checked(source);
    if (!bytes) return bytes.failure();
    return write_working_files(sim, lines_of(*bytes));
}

Outcome<void> write_working_files(Simulation& sim, const std::vector<std::string>& lines) {
    FileSet texts;
    if (Outcome<void> staged = stage_working_files(sim, texts, lines); !staged) return staged;
    return texts.replace();
}

namespace {

// Why a save may not write `files`, found before anything is written: one
// of the program's own files (`own`), a text whose dump would have its name
// (a name ending in .tbl), or names that set_write_refusal refuses. The
// reason begins "cannot write " and the name given.
struct SaveRefusal {
    Failure failure;
    std::optional<OwnFile> own;
};
std::optional<SaveRefusal> refusal_of(const Simulation& sim, const SetFiles& files) {
    // The reason begins with the name given; the kind stays, so that a file
    // that could not be looked at is told as the system's failure.
    const auto refused = [&](Failure why) {
        why.reason = "cannot write " + files.given.string() + ": " + why.reason;
        return why;
    };
    const auto ruled = [&](const std::string& why) {
        return refused(Failure::of(FailureKind::refused, why));
    };
    // A name in config/ may be a link to one of them.
    Outcome<std::optional<OwnFile>> own = own_file_among(sim, {files.given, files.text, files.tables});
    if (!own) return SaveRefusal{refused(own.failure()), std::nullopt};
    if (*own) return SaveRefusal{ruled((*own)->why()), std::move(*own)};
    if (files.tables == files.text)
        return SaveRefusal{ruled("its table dump would have the same name"), std::nullopt};
    if (auto link = set_write_refusal(files, SetPicture::none))
        return SaveRefusal{refused(std::move(*link)), std::nullopt};
    return std::nullopt;
}

// write_saved_pair once refusal_of found nothing against `files`.
Outcome<void> write_pair(Simulation& sim, const SetFiles& files,
                         const std::vector<std::string>& text_lines, SavedTables tables_of) {
    const std::string cannot = "cannot write " + files.given.string();
    // A step of the set that failed, told in `words`.
    const auto failed = [&](Failure failure, const std::string& words) {
        failure.reason = cannot + ": " + words;
        return failure;
    };
    // Saved work: journaled where every start looks, and on the disk
    // before the save reports success. A database error reading the tables
    // goes on to the one error boundary; the set removes what it had written.
    FileSet pair(SetWriting{Flush::flushed, sim.journal_folder});
    std::vector<std::string> stamped_text = {set_stamp_line(pair.id())};
    stamped_text.insert(stamped_text.end(), text_lines.begin(), text_lines.end());
    std::vector<std::string> stamped_tables = saved_table_lines(sim, tables_of);
    stamped_tables.insert(stamped_tables.begin(), set_stamp_line(pair.id()));
    const Outcome<void> staged = pair.stage_lines(files.text, stamped_text);
    for (const std::string& left : pair.recovery_log()) sim.log->refused("Recovery", left);
    if (!staged)
        return failed(staged.failure(), failure_words(staged.failure(), sim.journal_folder));
    if (const Outcome<void> beside = pair.stage_lines(files.tables, stamped_tables); !beside)
        return failed(beside.failure(), beside.failure().reason);
    if (const Outcome<void> placed = pair.replace(); !placed)
        return failed(placed.failure(),
                      "the files could not be put in place: " + placed.failure().reason);
    note_tables_saved(sim);
    return {};
}

}  // namespace

Outcome<void> write_saved_pair(Simulation& sim, const SetFiles& files,
                               const std::vector<std::string>& text_lines, SavedTables tables_of) {
    if (auto refusal = refusal_of(sim, files)) return refusal->failure;
    return write_pair(sim, files, text_lines, tables_of);
}

namespace {

// A network load after a failed opening: its committed tables are an
// earlier simulation's, and no load starts from them.
std::optional<ActionResult> not_opened(const Simulation& sim) {
    if (!sim.config.opening_failed) return std::nullopt;
    return ActionResult{kNotOpenedMessage, "the last opening of the simulator failed"};
}

ActionResult load_decided(Simulation& sim, const SetFiles& files, NetworkSource source);

}  // namespace

ActionResult load_network(Simulation& sim, const fs::path& chosen, NetworkSource source) {
    if (auto refused = not_opened(sim)) return *refused;
    Outcome<SetFiles> files = set_files_to_read(chosen);
    if (!files) {
        Failure failure = files.failure();
        failure.reason = chosen.string() + ": " + failure.reason;
        return ActionResult::failed(kLoadFailedMessage, failure);
    }
    return load_decided(sim, *files, source);
}

ActionResult load_network(Simulation& sim, const SetFiles& files, NetworkSource source) {
    if (auto refused = not_opened(sim)) return *refused;
    return load_decided(sim, files, source);
}

namespace {

ActionResult load_decided(Simulation& sim, const SetFiles& files, NetworkSource source) {
    const fs::path& chosen = files.given;
    // A lab is opened as an export is, apart from where its diagram's devices
    // are found (below).
    const bool exported = source != NetworkSource::saved_config;
    Progress progress(sim, exported);
    progress.set(1);

    LoadUndo undo(sim);
    // Every name starts empty. (Not value-initialised with braces: clang 14,
    // which builds the fuzz targets, crashes on that line.)
    decltype(sim.network.dev_list) devices;
    // The kind and model of the first device, which the console takes.
    std::optional<StoredDevice> first;
    std::optional<TableDump> dump;
    // Everything that can fail is done before the tables commit, the texts
    // landed: after that the load only takes what it read into the
    // simulation, so that a load is made and reported made, or not made.
    try {
        // Read and check both files whole before anything changes: the text
        // first, so that a text that cannot be read is told as such, not as
        // a dump missing beside it.
        const StampedText text = stamped_text(files.text);
        Outcome<TableDump> read = read_table_dump(sim.db, files.tables);
        if (!read) throw FailureError(read.failure());
        dump = std::move(*read);
        const auto names = dump_device_names(*dump);
        if (names.empty() || names.size() > devices.size())
            throw malformed("the table dump names " + std::to_string(names.size()) +
                            " devices; a network has 1 to " + std::to_string(devices.size()));
        check_whole(text, files.text, names);
        if (!same_set(text.stamp, dump->stamp))
            throw malformed(chosen.filename().string() + " and its table dump are of two saves");
        if (const std::string shared = shared_host_name(text_host_names(text.lines, names));
            !shared.empty())
            throw malformed(chosen.filename().string() + " gives two devices the host name " +
                            shared);

        // The new texts are written before any table changes and put in place
        // just before the tables commit; a failure puts the old ones back.
        FileSet texts;
        if (Outcome<void> staged = stage_working_files(sim, texts, text.lines); !staged)
            throw write_failed(staged, "cannot write the working texts", sim.program_folder);
        Transaction t(sim.db);
        progress.set(2);
        progress.set(3);
        // The switch tables and PoE settings of the network before go with it.
        clear_stp_vlan_tables(sim);
        // Telnet logins are to devices of the network before.
        empty_table(sim.db, "userlogin_info");
        apply_table_dump(sim.db, *dump);
        progress.set(4);

        const auto rows = sim.db.query("SELECT dev_num, dev_name FROM dev_names ORDER BY rowid");
        for (std::size_t i = 0; i < rows.size(); ++i) {
            devices[i][0] = rows[i].text(std::size_t{1});
            devices[i][1] = text_host_name(text.lines, devices[i][0]);
        }
        progress.set(5);
        // A kind that the tables cannot hold fails the load here, before it
        // commits, not when the console takes the device afterwards.
        first = stored_device(sim.db, devices[0][0]);

        give_stp_rows(sim.db, rows);
        set_rollback_rows_to_committed(sim.db);
        if (Outcome<void> landed = texts.land(); !landed)
            throw write_failed(landed, "cannot write the working texts", sim.program_folder);
        t.commit();
        texts.keep();
    } catch (const FailureError& e) {
        Failure failure = e.failure();
        failure.reason = chosen.string() + ": " + failure.reason;
        return ActionResult::failed(kLoadFailedMessage, failure);
    } catch (const DatabaseError& e) {
        // The tables refused what the files hold (a model of no device
        // kind): the load's own message, of the kind database, with the
        // database's words. Or the system stopped the database (a file of
        // its own that it could not open or write): its words, said of the
        // database, not of the chosen file.
        Failure failure = Failure::of(
            FailureKind::database,
            chosen.string() + ": " +
                (e.system() ? "the command database could not be read or written: " : "") +
                e.what());
        failure.error = e.system();
        return ActionResult::failed(kLoadFailedMessage, failure);
    }
    undo.kept = true;

    sim.network.net_description.clear();
    if (exported) sim.network.net_picture_path = files.picture.string();
    // A lab's table dump carries its picture's hot spots.
    if (source == NetworkSource::lab) sim.network.net_table_path = files.tables.string();
    apply_dump_trailer(sim, *dump);
    take_loaded_network(sim, devices, std::move(first));
    // A loaded network starts as the opening's does: the learner has
    // committed nothing of it that rollback could go back to, and no change
    // typed into the network before is left to commit, nor a `load override`
    // whose commit would take the console back to the first device.
    sim.config.committed_once = false;
    sim.config.config_changed = false;
    sim.config.config_loaded = false;
    // The diagram window places an exported network's devices by the
    // designer's host positions.
    // A lab's devices are found by the hot spots of its table dump instead.
    if (exported) sim.network.diagram_by_hosts = source == NetworkSource::designer_export;
    return {};
}

// A save that could not decide its files: the system's words, about the
// name (a refusal of the name itself names it in its words already).
ActionResult save_failed(Failure failure) {
    if (!failure.file.empty())
        failure.reason = "cannot write " + failure.file.string() + ": " + failure.reason;
    return ActionResult::failed(kSaveFailedMessage, failure);
}

}  // namespace

std::variant<ClearedSave, ActionResult> check_save(const Simulation& sim, const fs::path& given) {
    // After a failed opening the committed text and tables are an earlier
    // simulation's, never this one's: saving them would replace a save with
    // work the learner never saved.
    if (auto refused = not_opened(sim)) return *refused;
    Outcome<SetFiles> files = set_files(given);
    if (!files) return save_failed(files.failure());
    auto refusal = refusal_of(sim, *files);
    if (!refusal) return ClearedSave(std::move(*files));
    if (refusal->own)
        return ActionResult{own_file_refusal(*refusal->own),
                            "nothing was written: " + refusal->own->why()};
    return ActionResult::failed(kSaveFailedMessage, refusal->failure);
}

ActionResult save_network(Simulation& sim, const fs::path& given) {
    std::variant<ClearedSave, ActionResult> checked = check_save(sim, given);
    if (const ActionResult* refused = std::get_if<ActionResult>(&checked)) return *refused;
    return save_network(sim, std::get<ClearedSave>(checked));
}

ActionResult save_network(Simulation& sim, const ClearedSave& save) {
    const SetFiles& files = save.files();
    // The committed text with the committed tables.
    try {
        const Outcome<void> saved = write_pair(
            sim, files, text_to_save(sim, sim.file(kCommittedText)), SavedTables::committed);
        if (!saved) return ActionResult::failed(kSaveFailedMessage, saved.failure());
    } catch (const FailureError& e) {
        Failure failure = e.failure();
        failure.reason = "nothing was written to " + files.given.string() + ": " + failure.reason;
        return ActionResult::failed(kSaveFailedMessage, failure);
    }
    return {};
}

namespace {

// Where `load` finds NAME: in config/, where `save` writes, then in the
// program folder, where older files lie. None when neither holds it; fails
// when a place cannot be looked at (never taken for "not there").
Outcome<std::optional<fs::path>> saved_text_path(const Simulation& sim, const std::string& name) {
    for (const fs::path& place : {sim.file("config") / (name + ".jcf"), sim.file(name + ".jcf")}) {
        const Outcome<bool> there = regular_file_at(place);
        if (!there) return there.failure();
        if (*there) return std::optional<fs::path>(place);
    }
    return std::optional<fs::path>();
}

// The table dump that was saved with a text: the .tbl beside it, stamped
// alike. None for an unstamped text or no dump of its set; throws
// FailureError when the dump of its set cannot be read or names other devices.
std::optional<TableDump> saved_candidate_tables(Database& db, const SetFiles& files,
                                                const std::optional<std::string>& stamp) {
    const fs::path& tables = files.tables;
    if (!stamp) return std::nullopt;
    const Outcome<bool> there = regular_file_at(tables);
    if (!there) throw FailureError(there.failure());
    if (!*there) return std::nullopt;
    // A dump of another save is no part of this one, whether it is read as
    // one first (so that a dump of another save that is not whole is passed
    // over too) or replaced by one before it is read whole.
    std::vector<std::string> first = readable_lines(tables);
    if (!same_set(stamp, take_set_stamp(first))) return std::nullopt;
    Outcome<TableDump> dump = read_table_dump(db, tables);
    if (!dump) throw FailureError(dump.failure());
    if (!same_set(stamp, dump->stamp)) return std::nullopt;
    if (!same_devices(db, *dump))
        throw malformed(tables.filename().string() + " names other devices than the network's");
    return std::move(*dump);
}

}  // namespace

void load_check(Simulation& sim, const std::string& command_line) {
    const auto words = words_of(command_line);
    // Any piece of the word "override" is taken for it, as its abbreviations are.
    if (sim.prompt.edit_banner != "[edit]" || words.size() != 3 ||
        std::string("override").find(words[1]) == std::string::npos) {
        sim.statement.cmd_output = "Command not found";
        return;
    }
    if (!is_plain_file_name(words[2])) {
        sim.statement.cmd_output = "File Not Found";
        sim.log->refused("load", words[2] + " is not a plain file name");
        return;
    }
    const Outcome<std::optional<fs::path>> found = saved_text_path(sim, words[2]);
    if (!found) {
        sim.statement.cmd_output = "error: " + found.failure().text();
        sim.log->refused("load", found.failure().text());
        return;
    }
    if (!*found) {
        sim.statement.cmd_output = "File Not Found";
        sim.log->refused("load", "no file " + words[2] + ".jcf in config/ or the program folder");
        return;
    }
    const fs::path& source = **found;
    StampedText text;
    try {
        Outcome<SetFiles> named = set_files_to_read(source);
        if (!named) throw FailureError(named.failure());
        const SetFiles& files = *named;
        text = whole_text(files.text, current_devices(sim.db));
        // Two devices of one name are refused, as the host-name statement
        // refuses them.
        if (!shared_host_name_in(sim, text.lines).empty()) {
            sim.statement.cmd_output = "Hostname already assigned";
            sim.log->refused("load", source.string() + " gives two devices one host name");
            return;
        }
        const std::optional<TableDump> tables = saved_candidate_tables(sim.db, files, text.stamp);
        // The text, and the candidate tables saved with it, in one unit.
        FileSet texts;
        if (Outcome<void> staged = stage_candidate_texts(sim, texts, text.lines); !staged)
            throw write_failed(staged, "cannot write the candidate texts", sim.file(kCandidateText));
        Transaction t(sim.db);
        if (tables) apply_dump_to_candidates(sim.db, *tables);
        if (Outcome<void> landed = texts.land(); !landed)
            throw write_failed(landed, "cannot write the candidate texts", sim.file(kCandidateText));
        t.commit();
        texts.keep();
    } catch (const FailureError& e) {
        // The statement names its own reason: the message of the window
        // loads speaks of a device count, which is seldom why a text of the
        // network's own devices is refused. A database error goes on to the
        // one error boundary.
        const std::string reason = e.failure().text();
        sim.statement.cmd_output = "error: " + reason;
        sim.log->refused("load", reason);
        return;
    }
    // The names of the text as loaded, not read back: nothing can fail
    // once the text is in place.
    sim.config.config_changed = true;
    host_names_follow_text(sim, text.lines);
    // The last statement's rendering went with the candidate it was typed into.
    sim.statement.forget_rendering();
    sim.statement.cmd_output = "load complete";
    sim.config.config_loaded = true;
}

void save_check(Simulation& sim, const std::string& command_line) {
    const auto words = words_of(command_line);
    if (sim.prompt.edit_banner != "[edit]" || words.size() != 2) {
        sim.statement.cmd_output = "Command not found";
        return;
    }
    if (!is_plain_file_name(words[1])) {
        sim.statement.cmd_output = kSaveFailedMessage;
        sim.log->refused("save", words[1] + " is not a plain file name");
        return;
    }
    const fs::path candidate = sim.file(kCandidateText);
    if (const Outcome<bool> there = regular_file_at(candidate); !there) {
        sim.statement.cmd_output = kSaveFailedMessage;
        sim.log->refused("save", there.failure().text());
        return;
    } else if (!*there) {
        sim.statement.cmd_output = "File Not Found";
        sim.log->refused("save", "the candidate text " + candidate.string() + " is missing");
        return;
    }
    std::vector<std::string> lines;
    try {
        lines = text_to_save(sim, candidate);
    } catch (const FailureError& e) {
        sim.statement.cmd_output = kSaveFailedMessage;
        sim.log->refused("save", e.failure().text());
        return;
    }
    // The candidate text with the candidate tables: what the learner typed,
    // committed or not, loads back whole.
    const Outcome<SetFiles> files = set_files(sim.file("config") / (words[1] + ".jcf"));
    const Outcome<void> saved =
        files ? write_saved_pair(sim, *files, lines, SavedTables::candidate)
              : Outcome<void>(files.failure());
    if (!saved) {
        sim.statement.cmd_output = kSaveFailedMessage;
        sim.log->refused("save", saved.failure().text());
        return;
    }
    sim.config.config_changed = true;
}

}  // namespace trallis
