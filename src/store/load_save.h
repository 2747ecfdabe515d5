// Whole configurations in and out of files: the network loads and the save
// behind the simulator window's Load Config, Open Exported File and Save
// Config and a lab's Load Lab, and the configuration-mode commands load and
// save.
//
// A saved configuration is a text file (.jcf) with a table dump (.tbl) of the
// same base name. A network load replaces the whole network, text and tables,
// in one unit: a load that fails leaves every table, text and variable as it
// was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/outcome.h"
#include "simulation/action_result.h"
#include "store/set_files.h"
#include "store/table_dump.h"

namespace trallis {

struct Simulation;

// Makes one configuration text the committed text, the candidate, its
// scratch twin and the rollback copy at once (jconfig_pmt.jcf,
// jconfig_tmp.jcf, jconfig_tmp1.jcf, jconfig_roolback.jcf).
// Fails when the source cannot be read or a copy cannot be written, with
// the system's answer; the working files are then as they were.
Outcome<void> copy_to_working_files(Simulation& sim, const std::filesystem::path& source);
// The same with the lines of a text already read.
Outcome<void> write_working_files(Simulation& sim, const std::vector<std::string>& lines);

// Writes a saved configuration as one set: `text_lines` into `files.text`
// and the dump of the committed or candidate tables into `files.tables`,
// both stamped alike, journaled and flushed as saved work. Fails, with both
// files as they were, when they could not be written (a system failure, or
// the database's) or may not be (refused: the dump would be the text, one is
// a file of the program's own, or set_write_refusal refuses the names); the
// reason begins "cannot write " and the name given.
Outcome<void> write_saved_pair(Simulation& sim, const SetFiles& files,
                               const std::vector<std::string>& text_lines, SavedTables tables_of);

// The message of every failed network load of a window.
inline constexpr const char* kLoadFailedMessage = "Error while loading maximum five devices allowed";
// The message of a save that could not write its files.
inline constexpr const char* kSaveFailedMessage = "Unable to save configuration";

// What a network load reads: a saved configuration, a designer's export, or
// a lab's prepared network (an export whose table dump carries the hot spots
// of its picture).
enum class NetworkSource { saved_config, designer_export, lab };

// Replaces the whole network with the one of the configuration text `text`
// and the table dump of its set (set_files_to_read), texts and tables in
// one unit. On success the console is in operational mode on the network's
// first device, with no change left to commit; an export or a lab brings
// its picture (.jpg of the same base name), a lab its hot spots, and the
// diagram finds an export's devices by the designer's positions, a lab's by
// its hot spots. Refused, with every table, text and variable as it was,
// with kLoadFailedMessage when the pair is not whole (the reason says why),
// and with kNotOpenedMessage after a failed opening of the simulator.
[[nodiscard]] ActionResult load_network(Simulation& sim, const std::filesystem::path& text,
                                        NetworkSource source);
// The same with the files of the set decided already (set_files_to_read).
[[nodiscard]] ActionResult load_network(Simulation& sim, const SetFiles& files,
                                        NetworkSource source);

// A save whose files were decided (set_files) and checked, once, and found
// clear: no file of the program's own, names that set_write_refusal lets
// through, an opened simulator. Only check_save makes one and save_network
// writes only one, so that a save writes the very files its check cleared,
// and no check is run twice on the way from the dialog to the disk.
class ClearedSave {
public:
    [[nodiscard]] const SetFiles& files() const { return files_; }

private:
    friend std::variant<ClearedSave, ActionResult> check_save(const Simulation& sim,
                                                              const std::filesystem::path& given);
    explicit ClearedSave(SetFiles files) : files_(std::move(files)) {}
    SetFiles files_;
};

// Decides the files of a save of the committed network to `given` and
// checks them: the cleared save, or the refusal that stops it before
// anything is asked or written: kNotOpenedMessage after a failed opening,
// the refusal of one of the program's own files (own_file_refusal), and
// kSaveFailedMessage for names it may not write or cannot decide, or a file
// it cannot look at (the system's words, naming the file).
[[nodiscard]] std::variant<ClearedSave, ActionResult> check_save(
    const Simulation& sim, const std::filesystem::path& given);

// Saves the committed text and tables into the files that check_save
// cleared, as one set; refused with kSaveFailedMessage when they cannot be
// written.
[[nodiscard]] ActionResult save_network(Simulation& sim, const ClearedSave& save);
// check_save and save_network in one, for a save that asks nothing between
// the two.
[[nodiscard]] ActionResult save_network(Simulation& sim, const std::filesystem::path& given);

// The configuration-mode commands: `load override NAME` copies NAME.jcf of
// config/ (or, without one there, of the program folder) into the candidate
// text when it is a whole text with one block for each device of the network,
// and the candidate tables from the .tbl beside it when that was saved with
// it (the same set stamp); otherwise nothing changes, and the answer is
// "error: " with the reason (the file and what is wrong with it). `save
// NAME` writes the candidate text and a dump of the candidate tables to
// config/NAME.jcf and .tbl as one set. NAME is a plain file name. Both answer
// in sim.statement.cmd_output.
void load_check(Simulation& sim, const std::string& command_line);
void save_check(Simulation& sim, const std::string& command_line);

}  // namespace trallis
