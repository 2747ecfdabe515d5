// Builds the command database from the text sources of data/.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "grammar_source.h"
#include "platform/database.h"

namespace trallis::mkdb {

struct BuildResult {
    bool ok = false;
    std::vector<std::string> messages;  // "file:line: message" per problem
};

// Reads every grammar source of data_dir/grammar (configmode.txt holds the
// configuration-mode verbs) and checks the grammar as a whole.
GrammarBuilder read_grammar(const std::filesystem::path& data_dir);

// Writes the grammar's rows into commands1..commands10 and configmode_cmds1.
void insert_grammar_rows(Database& db, const GrammarBuilder& g);

// Reads data_dir/schema.sql, data_dir/defaults.sql, data_dir/grammar/*.txt
// (configmode.txt holds the configuration-mode verbs) and checks them against
// data_dir/jconfig_def.jcf; writes `out` only when everything is sound.
BuildResult build_database(const std::filesystem::path& data_dir, const std::filesystem::path& out);

}  // namespace trallis::mkdb
