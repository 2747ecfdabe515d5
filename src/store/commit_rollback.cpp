#include "store/commit_rollback.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_set.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/console_device.h"
#include "simulation/device_lookup.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "store/host_names.h"
#include "store/table_families.h"

namespace trallis {

namespace {

bool at_top_with_verb_alone(const Simulation& sim, const std::string& command_line) {
    return sim.prompt.edit_banner == "[edit]" && words_of(command_line).size() == 1;
}

// After a commit of a loaded text: the first device becomes current again,
// under the host name that the new committed text `lines` gives it, with its
// kind and model `first` (read before the commit was made). The console
// stays in configuration mode at the top, where the commit was typed.
void refresh_after_loaded_commit(Simulation& sim, const std::vector<std::string>& lines,
                                 std::optional<StoredDevice> first) {
    host_names_follow_text(sim, lines);
    switch_console_device(sim, sim.network.dev_list[0][0], sim.network.dev_list[0][1],
                          CliMode::Configuration, std::move(first));
}

// Puts config_changed back to what it was when a commit stops on the way.
struct ChangedFlagBack {
    Simulation* sim;
    bool changed;
    ~ChangedFlagBack() {
        if (sim) sim->config.config_changed = changed;
    }
};

// A write of the configuration texts that failed stops the command, with
// the failure's reason and the file it was about (`file` when it names none).
void written_or_thrown(const Outcome<void>& written, const std::filesystem::path& file) {
    if (written) return;
    Failure failure = written.failure();
    failure.reason = "cannot write the configuration text: " + failure.reason;
    throw FailureError(std::move(failure).about(file));
}

}  // namespace

void commit_check(Simulation& sim, const std::string& command_line) {
    // A refused commit clears the flag too; one that failed to write leaves
    // the changes uncommitted, and the flag says so again.
    const bool changed = sim.config.config_changed;
    sim.config.config_changed = false;
    if (!at_top_with_verb_alone(sim, command_line)) {
        sim.statement.cmd_output = "Command not found";
        return;
    }
    const auto committed = sim.file(kCommittedText);
    const auto candidate = sim.file(kCandidateText);
    const auto rollback_copy = sim.file(kRollbackText);

    // A commit that fails leaves the changes uncommitted, and the flag says
    // so again; the failure itself goes on to the one error boundary.
    ChangedFlagBack flag_back{&sim, changed};
    // The new texts are written whole before any table changes; they are
    // put in place just before the tables commit, and a failure of either
    // puts the old texts back by renames, which need no space.
    FileSet texts;
    written_or_thrown(texts.stage_lines(rollback_copy, read_lines_strict(committed)), rollback_copy);
    const std::vector<std::string> lines = read_lines_strict(candidate);
    written_or_thrown(texts.stage_lines(committed, lines), committed);
    // What the console takes after a loaded text's commit is read before the
    // commit is made: nothing can fail after it.
    std::optional<StoredDevice> first;
    if (sim.config.config_loaded) first = stored_device(sim.db, sim.network.dev_list[0][0]);
    Transaction t(sim.db);
    for (auto family : kFamilies) {
        copy_table(sim.db, member(family, "_pmt"), member(family, "_roll"));
        copy_table(sim.db, member(family, "_temp"), member(family, "_pmt"));
    }
    written_or_thrown(texts.land(), committed);
    t.commit();
    texts.keep();
    flag_back.sim = nullptr;
    sim.statement.cmd_output = "commit complete";
    if (sim.config.config_loaded) refresh_after_loaded_commit(sim, lines, std::move(first));
    sim.config.config_loaded = false;
    sim.config.committed_once = true;
}

void roolback_check(Simulation& sim, const std::string& command_line) {
    if (!at_top_with_verb_alone(sim, command_line)) {
        sim.statement.cmd_output = "Command not found";
        return;
    }
    if (!sim.config.committed_once) {
        sim.statement.cmd_output = "The configuration has not been yet comitted to rollback";
        return;
    }
    const std::vector<std::string> lines = read_lines_strict(sim.file(kRollbackText));
    // The names go back with the text: two devices of one name are refused.
    if (!shared_host_name_in(sim, lines).empty()) {
        sim.statement.cmd_output = "Hostname already assigned";
        return;
    }
    // Texts first, put in place only with the tables, as commit does; a
    // failure goes on to the one error boundary.
    FileSet texts;
    written_or_thrown(stage_candidate_texts(sim, texts, lines), sim.file(kCandidateText));
    Transaction t(sim.db);
    // Whole rows, the routing mark of the interface rows included, so that
    // an interface comes back with its OSPF or RIP membership; the
    // candidates then agree with the restored text.
    for (const TableFamily& f : kTableFamilies)
        if (f.has(kRolledBack))
            copy_table(sim.db, member(f.name, "_roll"), member(f.name, "_temp"));
    written_or_thrown(texts.land(), sim.file(kCandidateText));
    t.commit();
    texts.keep();
    // The names of the text put back, as it was read: nothing is read once
    // the rollback is made.
    sim.config.config_changed = true;
    host_names_follow_text(sim, lines);
    // The last statement's rendering went with the candidate it was typed into.
    sim.statement.forget_rendering();
    sim.statement.cmd_output = "rollback complete";
}

}  // namespace trallis
