// Whole configurations in and out of files: the simulator window's Load
// Config, Open Exported File and Save Config, and the configuration-mode
// commands load and save.
//
// A saved configuration is a text file (.jcf) with a table dump (.tbl) of the
// same base name. The buttons replace the whole network, text and tables, in
// one unit: a load that fails leaves every table, text and variable as it was.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace trallis {

struct Simulation;

// Makes one configuration text the committed text, the candidate and its
// scratch twin at once (jconfig_pmt.jcf, jconfig_tmp.jcf, jconfig_tmp1.jcf).
// False when the source cannot be read or a copy cannot be written, with
// the system's reason in `why`; the working files are then as they were.
[[nodiscard]] bool copy_to_working_files(Simulation& sim, const std::filesystem::path& source,
                                         std::error_code* why = nullptr);
// The same with the lines of a text already read.
[[nodiscard]] bool write_working_files(Simulation& sim, const std::vector<std::string>& lines,
                                       std::error_code* why = nullptr);

// Writes a saved configuration as one set: `text_lines` into `text` and the
// dump of the committed tables into the .tbl beside it, both stamped alike.
// False, with `reason` set and both files as they were, when they could not
// be written.
[[nodiscard]] bool write_saved_pair(Simulation& sim, const std::filesystem::path& text,
                                    const std::vector<std::string>& text_lines, std::string& reason);

// The file dialog that a button shows before calling its action.
struct FileDialogRequest {
    std::string title;
    std::string filter;             // "jconfig(*.jcf)"
    std::filesystem::path folder;   // where the dialog starts
    bool save = false;              // a save dialog that asks before overwriting;
                                    // otherwise an open dialog whose file must exist
};
FileDialogRequest load_config_dialog(const Simulation& sim);
FileDialogRequest open_export_dialog(const Simulation& sim);
FileDialogRequest save_config_dialog(const Simulation& sim);

// What a button's action leaves for the window.
struct ButtonResult {
    std::string message;       // text of a message box with an OK button; "" for none
    std::string console_text;  // text to append to the console; "" for none
    std::string reason;        // why a load or save failed, for a log; never shown
};

// The message of every failed network load.
inline constexpr const char* kLoadFailedMessage = "Error while loading maximum five devices allowed";
// The message of a save that could not write its files.
inline constexpr const char* kSaveFailedMessage = "Unable to save configuration";

// The button actions, called with the path that the dialog returned; an empty
// path (a cancelled dialog) does nothing. After a failed opening of the
// simulator a load changes nothing and answers kNotOpenedMessage.
ButtonResult cmdLoadConfig_Click(Simulation& sim, const std::filesystem::path& chosen);
ButtonResult cmdopenexport_Click(Simulation& sim, const std::filesystem::path& chosen);
ButtonResult cmdSaveConfig_Click(Simulation& sim, const std::filesystem::path& chosen);

// A lab's network (its .jcf; the .tbl and .jpg of the same base name beside
// it), loaded as Open Exported File loads an export, all or nothing; the
// network's hot spots are then those of its .tbl, and the diagram finds the
// devices by them rather than by designer positions.
ButtonResult load_lab_network(Simulation& sim, const std::filesystem::path& text);

// The configuration-mode commands: `load override NAME` copies NAME.jcf of the
// program folder into the candidate text when it is a whole text with one
// block for each device of the network (otherwise nothing changes); `save
// NAME` writes the candidate text and a dump of the committed tables to
// config/NAME.jcf and .tbl as one set. NAME is a plain file name. Both answer
// in sim.cmd_output.
void load_check(Simulation& sim, const std::string& command_line);
void save_check(Simulation& sim, const std::string& command_line);

}  // namespace trallis
