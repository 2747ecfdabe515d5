// The switch triangle: an exported network of three switches cabled in a
// triangle (SW1 EX3200-24P, SW2 EX3200-24T, SW3 EX2200-24P-4G), a router R1 on
// SW2 and a PC on SW1, opened as the simulator's Open Exported File does.
// MACs: SW2 lowest, then SW1, then SW3.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/simulator_session.h"
#include "grammar/value_checks.h"
#include "platform/text_util.h"
#include "simulation/console_device.h"
#include "simulation/simulation.h"
#include "store/load_save.h"
#include "support/test_program.h"

namespace trallis::test {

inline std::filesystem::path switch_triangle_export() {
    return std::filesystem::path(TRALLIS_SOURCE_DIR) / "tests/transcripts/exports/switch_triangle.jcf";
}

class SwitchTriangle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(open_simulator(sim()), "");
        ASSERT_EQ(load_network(sim(), switch_triangle_export(), NetworkSource::designer_export).message, "");
        use("SW1");
    }
    Simulation& sim() { return program.sim(); }
    Database& db() { return program.db(); }

    // Makes a device of the network the active one, as the diagram window does.
    void use(const std::string& device) {
        switch_console_device(sim(), device, device, CliMode::Operational);
    }
    // cmd_words as the parser leaves them for a statement (verb left out):
    // full keywords, typed values as typed.
    void words(const std::string& statement) {
        sim().statement.cmd_words = {};
        sim().statement.bracket_word_level = 0;  // no word made from a bracket group
        const auto w = words_of(statement);
        for (std::size_t i = 0; i < w.size() && i < sim().statement.cmd_words.size(); ++i)
            sim().statement.cmd_words[i] = w[i];
    }
    // Rows of a query, each as its values joined by "|".
    std::vector<std::string> rows(const std::string& sql) {
        std::vector<std::string> out;
        for (const auto& r : db().query(sql)) {
            std::string line;
            for (std::size_t c = 0; c < r.values.size(); ++c) line += (c ? "|" : "") + r.text(c);
            out.push_back(line);
        }
        return out;
    }

    TestProgram program;
};

}  // namespace trallis::test
