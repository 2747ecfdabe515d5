// The ping, traceroute and telnet handlers on committed rows in a database:
// what they leave for the console, the progress they hand to the timer, the
// telnet switch of the active device and its login row.
#include "routing/reachability_handlers.h"

#include <gtest/gtest.h>

#include "cli/simulator_session.h"
#include "support/network_fixture.h"
#include "support/test_program.h"

namespace trallis {
namespace {

using Id = StatementHandlerId;

using test::NetworkFixture;

// Collects each observer callback as one string, "<control> on/off" or "timer on/off", in call
// order, so a test can compare the whole sequence at once.
struct Recorder : SimulationObserver {
    std::vector<std::string> events;
    void button_enabled(const std::string& control, bool enabled) override {
        events.push_back(control + (enabled ? " on" : " off"));
    }
    void progress_timer(bool running) override { events.push_back(running ? "timer on" : "timer off"); }
};

// R1 -- R2 -- R3 as in the default cabling, addressed; SW1, a switch, hangs
// off R1 on a port without address; R3's first interface is disabled.
class ReachabilityHandlers : public ::testing::Test {
protected:
    // The observer is set before any handler runs so that every callback lands in the recorder.
    // The fixture rows are written to the database first, and then SW1 gets its own Device row
    // carrying the model that the telnet tests expect.
    void SetUp() override {
        ASSERT_EQ(open_simulator(sim()), "");
        register_reachability_handlers(handlers);
        sim().observer = &recorder;
        NetworkFixture f;
        f.device("R1").device("R2").device("R3").device("SW1");
        f.link("R1", "ge-0/0/0", "10.0.12.1", "R2", "ge-0/0/0", "10.0.12.2");
        // This disabled interface is the target in the ping, traceroute and telnet failure cases,
        // and it is the first address tried for R3 by host name.
        f.port("R3", "ge-0/0/0", "10.0.3.3").int_status = false;
        f.link("R2", "so-0/1/0", "10.0.23.2", "R3", "so-0/1/0", "10.0.23.3");
        f.port("R3", "ge-0/0/1", "10.0.33.3");
        // Neither end of this cable gets a dotted address, and the switch port's interface_ip is
        // overwritten too, so a host-name lookup finds no address on SW1.
        f.link("R1", "fe-0/2/0", "UA", "SW1", "ge-0/0/0", "NA");
        f.at("SW1", "ge-0/0/0").interface_ip = "NA";
        f.write(sim().db);
        sim().db.run("INSERT INTO Device (Dev_Index, Dev_Cat, Device_Name) VALUES (2, 'EX3200-24P', 'SW1')");
        const char* names[][2] = {{"R1", "R1"}, {"R2", "london"}, {"R3", "R3"}, {"SW1", "SW1"}};
        // Each entry pairs a device name with its host name, in fixture order. Only R2 differs
        // ("london"), which lets the tests tell lookups by host name from lookups by device name.
        for (std::size_t i = 0; i < 4; ++i) sim().network.dev_list[i] = {names[i][0], names[i][1]};
    }
    Simulation& sim() { return program.sim(); }
    // Runs a handler as the dispatch does for a target typed as a host name
    // or an address.
    void run(StatementHandlerId command, const std::string& target, bool host_name = false) {
        // The output is cleared so that each assertion sees only this run's text. The host-name
        // flag is set before the call because the handler reads it from the simulation rather than
        // from its arguments.
        sim().statement.cmd_output.clear();
        sim().progress.dest_is_hostname = host_name;
        // The handler must be registered, since find's result is dereferenced unchecked. The
        // handler also has to return true even when the destination is unreachable.
        ASSERT_TRUE((*handlers.find(command))(sim(), {target}));
    }
    std::vector<DbRow> logins() {
        // Rows come back in rowid order, so index 0 is the earliest login.
        return sim().db.query("SELECT user_name, time_info, tty_from, ref FROM userlogin_info ORDER BY rowid");
    }

    test::TestProgram program;
    StatementHandlers handlers;
    Recorder recorder;
};

// Every failure shown here writes "Trying <target>" and then this line, with no progress started.
constexpr const char* kUnreachable = "\r\n% Destination unreachable; gateway or host down";

TEST_F(ReachabilityHandlers, PingStartsTheProgressOrFails) {
    run(Id::ping, "10.0.23.3");
    EXPECT_EQ(sim().statement.cmd_output, "PING 10.0.23.3:  56 data bytes");
    EXPECT_TRUE(sim().progress.ping_running);
    EXPECT_EQ(sim().progress.timer_ticks, 1);
    // A ping that reaches its target disables four console buttons and then starts the timer, in
    // that order, with one tick already counted.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"cmdSaveConfig off", "cmdLoadConfig off",
                                                         "cmdNwDgm off", "cmdViewLabs off", "timer on"}));
    // The progress flag and the events are reset so the failure loop checks only what failing
    // pings leave behind.
    sim().progress.ping_running = false;
    recorder.events.clear();

    const std::pair<std::pair<const char*, bool>, std::string> failures[] = {
        {{"10.0.3.3", false}, "Trying 10.0.3.3"},   // a disabled interface
        {{"10.9.9.9", false}, "Trying 10.9.9.9"},
        {{"paris", true}, "Trying paris"},          // no device carries the name
        {{"London", true}, "Trying London"},        // host names compare exactly
        {{"SW1", true}, "Trying SW1"},              // a switch has no address to try
    };
    for (const auto& [target, text] : failures) {
        run(Id::ping, target.first, target.second);
        EXPECT_EQ(sim().statement.cmd_output, text + kUnreachable) << target.first;
        EXPECT_FALSE(sim().progress.ping_running);
    }
    // No failing ping touches a button or the timer.
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(ReachabilityHandlers, HostNameTriesEachAddressInTurn) {
    // R3's first address sits on a disabled interface: the second answers.
    run(Id::ping, "R3", true);
    // R3's first address is on the disabled interface, so the ping goes to its second one,
    // 10.0.23.3.
    EXPECT_EQ(sim().statement.cmd_output, "PING 10.0.23.3:  56 data bytes");
    sim().progress.ping_running = false;
    run(Id::traceroute, "london", true);
    // "london" resolves to R2's first address. The trace from R1 lists each interface on the way:
    // R1's ge-0/0/0 and then R2's.
    EXPECT_EQ(sim().statement.cmd_output,
              "Tracing route to  10.0.12.2, 30 hops max, 40 byte packets"
              "\r\n1 10.0.12.1 0.500 ms 0.500 ms 0.500 ms "
              "\r\n2 10.0.12.2 0.500 ms 0.500 ms 0.500 ms ");
}

TEST_F(ReachabilityHandlers, TracerouteTexts) {
    run(Id::traceroute, "10.0.33.3");
    EXPECT_EQ(sim().statement.cmd_output,
              "Tracing route to  10.0.33.3, 30 hops max, 40 byte packets"
              "\r\n1 10.0.12.1 0.500 ms 0.500 ms 0.500 ms "
              "\r\n2 10.0.12.2 0.500 ms 0.500 ms 0.500 ms "
              "\r\n3 10.0.23.2 0.500 ms 0.500 ms 0.500 ms "
              "\r\n4 10.0.23.3 0.500 ms 0.500 ms 0.500 ms "
              "\r\n5 10.0.33.3 0.500 ms 0.500 ms 0.500 ms ");
    run(Id::traceroute, "10.0.12.1");
    // Tracing to an address of the current device has a different shape: a leading line break, a
    // blank before the comma, and no hop lines.
    EXPECT_EQ(sim().statement.cmd_output,
              "\r\nTracing route to  10.0.12.1 , 30 hops max, 40 byte packets");
    run(Id::traceroute, "10.0.3.3");
    EXPECT_EQ(sim().statement.cmd_output, "Trying 10.0.3.3" + std::string(kUnreachable));
    // Even when the target is unreachable, the handler keeps the address it was asked for.
    EXPECT_EQ(sim().progress.dest_address, "10.0.3.3");
}

TEST_F(ReachabilityHandlers, TelnetSwitchesDeviceAndRecordsTheLogin) {
    // The banner and '#' are set as for a `run telnet` typed in configuration mode. A successful
    // telnet clears the banner and lands in operational mode on the far device.
    sim().prompt.edit_banner = "[edit]";  // typed as `run telnet` in configuration mode
    sim().prompt.prompt_char = "#";
    run(Id::telnet, "10.0.23.2");
    EXPECT_EQ(sim().statement.cmd_output, "Trying 10.0.23.2");
    EXPECT_TRUE(sim().progress.telnet_connecting);
    // Unlike ping, telnet leaves the tick count at zero. The test bounds the dot count only to 1
    // through 5.
    EXPECT_EQ(sim().progress.timer_ticks, 0);
    EXPECT_GE(sim().progress.telnet_dots, 1);
    EXPECT_LE(sim().progress.telnet_dots, 5);
    EXPECT_EQ(sim().device.cur_devname, "R2");
    EXPECT_EQ(sim().device.cur_hostname, "london");
    EXPECT_EQ(sim().prompt.cli_prompt, "user@london>");
    EXPECT_EQ(sim().prompt.edit_banner, "");
    EXPECT_EQ(sim().prompt.cli_mode, CliMode::Operational);
    EXPECT_EQ(sim().telnet.telnet_origin_devname, "R1");
    EXPECT_EQ(sim().telnet.telnet_origin_hostname, "R1");

    // A telnet's telnet: from R2 back to R1 by host name.
    sim().progress.telnet_connecting = false;
    // A second telnet from R2 makes R2 the origin, so the origin host name becomes "london".
    run(Id::telnet, "R1", true);
    EXPECT_EQ(sim().device.cur_devname, "R1");
    EXPECT_EQ(sim().telnet.telnet_origin_hostname, "london");

    const auto rows = logins();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text(0), "R1");
    EXPECT_EQ(rows[0].text(1), time_text(program.clock().now()));
    // Each login row holds the origin's host name, the current clock time, and the origin's
    // address on the cable toward the target. Its ref is 2 for the login to R2 and 1 for the login
    // to R1.
    EXPECT_EQ(rows[0].text(2), "10.0.12.1");  // R1's interface cabled to R2
    EXPECT_EQ(rows[0].integer(3), 2);
    EXPECT_EQ(rows[1].text(0), "london");
    EXPECT_EQ(rows[1].text(2), "10.0.12.2");
    EXPECT_EQ(rows[1].integer(3), 1);
}

TEST_F(ReachabilityHandlers, TelnetTakesTheFarDevicesKindAndModel) {
    // These updates give R1's fe-0/2/0 and SW1's port (dev_num 4) matching addresses, so SW1
    // becomes reachable. The device kind and model then come from SW1's Device row.
    sim().db.run("UPDATE interface_details_pmt SET interface_ip = '10.0.1.1', interface_mask = '24', "
                 "next_interface_ip = '10.0.1.9', next_interface_mask = '24' WHERE interface_name = 'fe-0/2/0'");
    sim().db.run("UPDATE interface_details_pmt SET interface_ip = '10.0.1.9', interface_mask = '24', "
                 "next_interface_ip = '10.0.1.1', next_interface_mask = '24' WHERE dev_num = 4");
    run(Id::telnet, "SW1", true);
    EXPECT_EQ(sim().device.cur_devname, "SW1");
    EXPECT_EQ(sim().device.dev_type, DeviceKind::Switch);
    EXPECT_EQ(sim().device.dev_model, "EX3200-24P");

    // After a host-name statement the switch is still found by its device name.
    sim().device.cur_devname = sim().device.cur_hostname = "R1";
    sim().device.dev_type = DeviceKind::Router;
    // Only the host name in dev_list changes. The switch kind is still found after the jump,
    // because SW1 is looked up through its device name.
    sim().network.dev_list[3][1] = "edge";
    run(Id::telnet, "edge", true);
    EXPECT_EQ(sim().prompt.cli_prompt, "user@edge>");
    EXPECT_EQ(sim().device.dev_type, DeviceKind::Switch);
}

TEST_F(ReachabilityHandlers, TelnetFailureChangesNothing) {
    for (const auto& [target, host_name] : {std::pair{"10.0.3.3", false}, {"nowhere", true}}) {
        run(Id::telnet, target, host_name);
        EXPECT_EQ(sim().statement.cmd_output, std::string("Trying ") + target + kUnreachable);
        EXPECT_FALSE(sim().progress.telnet_connecting);
        EXPECT_EQ(sim().device.cur_devname, "R1");
        EXPECT_EQ(sim().prompt.cli_prompt, "user@R1>");
    }
    EXPECT_TRUE(logins().empty());
    // A failed telnet keeps the current device and prompt, records no login and calls no observer.
    EXPECT_TRUE(recorder.events.empty());
}

TEST_F(ReachabilityHandlers, TelnetToAnOwnAddressStaysOnTheDevice) {
    // Telnet to R1's own address writes no unreachable line and stays on R1, yet it still records
    // one login row.
    run(Id::telnet, "10.0.12.1");
    EXPECT_EQ(sim().statement.cmd_output, "Trying 10.0.12.1");
    EXPECT_EQ(sim().device.cur_devname, "R1");
    ASSERT_EQ(logins().size(), 1u);
    EXPECT_EQ(logins()[0].text(0), "R1");
}

}  // namespace
}  // namespace trallis
