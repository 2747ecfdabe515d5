/*
 * Builds full statements for rename and annotate from the verb, the words of the current edit
 * banner and the typed words. Nothing changes unless statementpath_check accepts them in
 * configuration mode.
 */
#include "cli/rename_annotate.h"

#include <string_view>
#include <vector>

#include "cli/statement_parser.h"
#include "grammar/line_preparation.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"
#include "store/delete_comment.h"

namespace trallis {

void rename_check(Simulation& sim, const std::string& cmd_typed) {
    const auto words = words_of(cmd_typed);
    std::size_t to = 0;
    int count = 0;
    // Only "to" words after the verb count, and to keeps the first one's index: "rename a to b to
    // c" has count 2 and is refused.
    for (std::size_t i = 1; i < words.size(); ++i)
        if (words[i] == "to") {
            if (count++ == 0) to = i;
        }
    if (count == 0) {
        sim.statement.cmd_output = "syntax error, expecting to.";
        return;
    }
    if (count > 1) {
        sim.statement.cmd_output = "syntax error, can be rennamed only once.";
        return;
    }
    // With "to" last, as in "rename a to", no new word follows.
    if (to + 1 >= words.size()) {
        sim.statement.cmd_output = kNoIdentifier;  // nothing to rename to
        return;
    }

    std::vector<std::string> old_statement = {"rename"};
    for (auto& w : banner_path_words(sim.prompt.edit_banner)) old_statement.push_back(std::move(w));
    for (std::size_t i = 1; i < to; ++i) old_statement.push_back(words[i]);
    // A refused old statement ends the rename before any new path is built.
    if (!statementpath_check(sim, CliMode::Configuration, join_words(old_statement))) return;

    // The new words replace the old statement's words from the first one
    // that they repeat, letter case included.
    const std::vector<std::string> new_words(words.begin() + static_cast<long>(to) + 1, words.end());
    // new_words is never empty here. k is the first old word after the verb equal to new_words[0];
    // with none, k stays old_statement.size() and the new words alone form the path.
    std::size_t k = old_statement.size();
    for (std::size_t i = 1; i < old_statement.size(); ++i)
        if (old_statement[i] == new_words[0]) {
            k = i;
            break;
        }
    std::string new_path = k < old_statement.size() ? join_words(old_statement, 1, k) : std::string();
    if (!new_path.empty()) new_path += ' ';
    new_path += join_words(new_words);
    statementpath_check(sim, CliMode::Configuration, "set " + new_path);
}

void annotate_check(Simulation& sim, const std::string& cmd_comment) {
    // An empty text, or one not ending in a quote, is refused.
    if (cmd_comment.empty() || cmd_comment.back() != '"') {
        sim.statement.cmd_output = "Comment should be with in double quotes";
        return;
    }
    const std::size_t quote = cmd_comment.find('"');
    // comment runs from the first quote to the end, quotes included. A lone final quote gives size
    // 1 and skips the content check.
    const std::string comment = cmd_comment.substr(quote);
    // A comment holding a quote, "Begin" or "End" would break the text.
    if (comment.size() >= 2) {
        const std::string inner = comment.substr(1, comment.size() - 2);
        if (inner.find('"') != std::string::npos || inner.find("Begin") != std::string::npos ||
            inner.find("End") != std::string::npos) {
            sim.statement.cmd_output = kNoIdentifier;
            return;
        }
    }
    // The text before the first quote is trimmed and its first word, the verb, is dropped:
    // `annotate protocols ospf "x"` names protocols ospf.
    const std::string before = trim(std::string_view(cmd_comment).substr(0, quote));
    const std::size_t blank = before.find(' ');
    const std::string statement =
        blank == std::string::npos ? before : trim(std::string_view(before).substr(blank + 1));

    std::vector<std::string> checked = {"annotate"};
    for (auto& w : banner_path_words(sim.prompt.edit_banner)) checked.push_back(std::move(w));
    for (auto& w : words_of(statement)) checked.push_back(std::move(w));
    if (!statementpath_check(sim, CliMode::Configuration, join_words(checked))) return;
    comment_insert(sim, sim.prompt.edit_banner, join_words(words_of(statement)), comment);
}

}  // namespace trallis
