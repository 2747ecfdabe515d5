// The shipped canned outputs against the shipped grammar: every heading of
// show_config.txt is a show line the grammar accepts, word for word as it
// resolves it, on a device kind where no computed output answers it.
#include <gtest/gtest.h>

#include "cli/statement_parser.h"
#include "platform/text_util.h"
#include "show_output/canned_outputs.h"
#include "show_output/show_dispatch.h"
#include "show_fixture.h"

namespace trallis {
namespace {

class ShippedCanned : public test::ShowFixture, public ::testing::Test {
protected:
    ShippedCanned() {
        for (const char* device : {"SW1", "PC1"}) {
            const std::int64_t n = add_device(device);
            const char* port = device[0] == 'S' ? "ge-0/0/0" : "Ethernet0";
            for (const char* table : {"interface_details_temp", "interface_details_pmt"})
                db().run(std::string("INSERT INTO ") + table +
                             " (interface_name, int_status, dev_num) VALUES (?, 1, ?)",
                         port, n);
        }
    }

    // True when the line is accepted on a device of this kind and resolves to
    // exactly its own words.
    bool accepted_as_written(const std::string& line, DeviceKind kind) {
        switch (kind) {
            case DeviceKind::Router: become("R1", kind, "M10i"); break;
            case DeviceKind::Switch: become("SW1", kind, "EX3200-24P"); break;
            case DeviceKind::Pc: become("PC1", kind, "PC"); break;
        }
        sim().prompt.cli_mode = CliMode::Operational;
        sim().statement.cmd_output.clear();
        if (!statementpath_check(sim(), line)) return false;
        std::vector<std::string> words;
        for (const std::string& w : sim().statement.cmd_words)
            if (!w.empty()) words.push_back(w);
        return join_words(words) == line;
    }
};

TEST_F(ShippedCanned, EveryHeadingIsAnAcceptedLineThatOnlyTheCannedOutputsAnswer) {
    const auto headings = canned_headings(read_lines(test::data_folder() / kCannedOutputs));
    ASSERT_FALSE(headings.empty());
    for (const std::string& heading : headings) {
        bool reachable = false;
        for (DeviceKind kind : kDeviceKinds)
            reachable = reachable || (accepted_as_written(heading, kind) &&
                                      !answered_by_computed_output(heading, kind));
        EXPECT_TRUE(reachable) << "canned heading never reached: " << heading;
    }
}

TEST_F(ShippedCanned, APcAnswersItsOwnCommandsFromTheCannedOutputs) {
    become("PC1", DeviceKind::Pc, "PC");
    for (const char* command : {"show cli", "show configuration", "show interfaces Ethernet0"}) {
        EXPECT_FALSE(answered_by_computed_output(command, DeviceKind::Pc)) << command;
        show_cmd(sim(), command);
        EXPECT_FALSE(sim().statement.cmd_output.empty()) << command;
    }
}

}  // namespace
}  // namespace trallis
