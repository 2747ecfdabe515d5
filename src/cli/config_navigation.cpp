/*
 * Moves through the configuration hierarchy by rewriting a typed line into an absolute statement
 * and handing it to statementpath_check, which fills cmd_words and cmd_output. The current level
 * lives in sim.prompt.edit_banner: an accepted `edit`, a `top edit` or an `up` rebuilds it.
 * configmode_topcheck resolves the verb by a prefix lookup in the database, and exit_findbanner
 * searches the console text backwards for an enclosing banner.
 */
#include "cli/config_navigation.h"

#include "cli/statement_parser.h"
#include "grammar/line_preparation.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

// `edit` and `set` relative to the current level.
std::string relative_statement(const Simulation& sim, const char* verb, const std::string& line) {
    const std::vector<std::string> words = words_of(line);
    if (words.size() <= 1) return std::string(verb) + " " + line;
    // The banner's path goes between the verb and the typed words: at "[edit interfaces]", "set
    // ge-0/0/0" becomes "set interfaces ge-0/0/0".
    std::vector<std::string> statement = banner_path_words(sim.prompt.edit_banner);
    statement.insert(statement.end(), words.begin() + 1, words.end());
    return std::string(verb) + " " + join_words(statement);
}

}  // namespace

std::string banner_from_cmd_words(const Simulation& sim) {
    std::string banner = "[edit";
    for (const std::string& word : sim.statement.cmd_words)
        if (!word.empty()) banner += " " + word;
    return banner + "]";
}

bool configmode_topcheck(Simulation& sim, const std::string& word) {
    sim.statement.cmd_output.clear();
    if (word.empty()) return true;
    if (word == "yes" || word == "no") {
        sim.statement.cmd_output = word;
        return false;
    }
    // A word that is not alphanumeric, or that cannot serve as a LIKE pattern, fails with
    // cmd_output left empty.
    if (!is_alphanumeric(word) || !sim.db.like_pattern_fits(word + "%")) return false;
    const auto rows = sim.db.query(
        "SELECT command FROM configmode_cmds1 WHERE command LIKE ? ORDER BY rowid", word + "%");
    // One row matching the prefix completes the verb; several rows leave the ambiguity message,
    // and none leaves nothing.
    if (rows.size() == 1) {
        sim.statement.cmd_words[0] = rows[0].text(0);
        return true;
    }
    if (rows.size() > 1) sim.statement.cmd_output = "Ambigious Command";
    return false;
}

void edit_check(Simulation& sim, const std::string& line) {
    const std::string statement = relative_statement(sim, "edit", line);
    if (statementpath_check(sim, CliMode::Configuration, statement))
        sim.prompt.edit_banner = banner_from_cmd_words(sim);
}

void set_check(Simulation& sim, const std::string& line) {
    const std::string statement = relative_statement(sim, "set", line);
    statementpath_check(sim, CliMode::Configuration, statement);
}

void top_check(Simulation& sim, const std::string& line) {
    const std::vector<std::string> words = words_of(line);
    if (words.size() <= 1) {
        sim.prompt.edit_banner = "[edit]";
        return;
    }
    // `top edit …` and `top set …` with at least one word after the verb run that rest as an
    // absolute statement; any other line goes whole, `top` included.
    const bool relative = words.size() >= 3 && (words[1] == "edit" || words[1] == "set");
    const std::string statement = relative ? join_words(words, 1) : line;
    const bool accepted = statementpath_check(sim, CliMode::Configuration, statement);
    if (accepted && words[1] == "edit") sim.prompt.edit_banner = banner_from_cmd_words(sim);
}

void run_check(Simulation& sim, const std::string& line) {
    const std::vector<std::string> words = words_of(line);
    const std::string statement = words.size() <= 1 ? line : join_words(words, 1);
    // The console stays in configuration mode; a telnet that connects puts
    // it in operational mode on the far device later.
    statementpath_check(sim, CliMode::Operational, statement);
}

void up_check(Simulation& sim, const std::string& line) {
    // The refusal is set first and stays when words follow `up`.
    sim.statement.cmd_output = "Cannot move to the required level";
    if (words_of(line).size() > 1) return;
    std::vector<std::string> path = banner_path_words(sim.prompt.edit_banner);
    // At the top there is no level to go up to.
    if (!path.empty()) {
        // Drops the last word until an `edit` check accepts the shorter path: "[edit a b c]" tries
        // "edit a b", then "edit a", and stops at "[edit]". The output of those checks is cleared
        // afterwards.
        for (;;) {
            path.pop_back();
            if (path.empty()) break;
            if (statementpath_check(sim, CliMode::Configuration, "edit " + join_words(path))) break;
        }
        sim.prompt.edit_banner = path.empty() ? "[edit]" : "[edit " + join_words(path) + "]";
    }
    sim.statement.cmd_output.clear();
}

std::string exit_findbanner(const Simulation& sim, const std::string& banner) {
    const std::vector<std::string> path = banner_path_words(banner);
    // `a` counts the words dropped from the end: for "[edit a b]" the candidates are "[edit a]",
    // then "[edit]".
    for (std::size_t a = 1; a <= path.size(); ++a) {
        std::string candidate = "[edit";
        for (std::size_t i = 0; i + a < path.size(); ++i) candidate += " " + path[i];
        candidate += "]";
        // Words are matched whole: "area 0" is no part of "area 0.0.0.1".
        const std::string candidate_words = " " + std::string(banner_inner(candidate)) + " ";
        std::string found;
        sim.console.find_line_backwards([&](std::string_view line) {
            if (line == candidate) {
                found = candidate;
                return true;
            }
            if (line.size() >= 2 && line.front() == '[' && line.back() == ']' &&
                candidate_words.find(" " + std::string(banner_inner(line)) + " ") !=
                    std::string::npos) {
                found = std::string(line);
                return true;
            }
            return false;
        });
        if (!found.empty()) return found;
    }
    return "[edit]";
}

}  // namespace trallis
