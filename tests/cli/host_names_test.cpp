// One name per device: random walks of statements, commit, rollback, load
// override, save and delete on the shipped labs keep each device's prompt,
// device-list entry and name lookups on the host name its candidate text
// holds, and no two devices share a name. And a step whose write fails
// changes neither the texts, the tables, the names nor the prompt; a load or
// rollback one of whose reads or writes fails is done and reported done, or
// not done and reported failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cli/console.h"
#include "cli/session_actions.h"
#include "cli/simulator_session.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "support/read_faults.h"
#include "support/scripted_prompts.h"
#include "support/test_program.h"
#include "support/write_faults.h"

namespace trallis {
namespace {

namespace fs = std::filesystem;

class Session {
public:
    Session() {
        EXPECT_EQ(open_simulator(sim()), "");
        console_.type("\n");
    }

    Simulation& sim() { return program_.sim(); }

    // Types a line and runs a ping to its end; the console's answer.
    std::string line(const std::string& text) {
        const std::size_t from = console_.text().size();
        console_.type(text + "\n");
        for (int i = 0; i < 10 && (sim().progress.ping_running || sim().progress.telnet_connecting);
             ++i)
            console_.progress_tick();
        return console_.text().substr(from);
    }

    void load_lab(const std::string& title) {
        ASSERT_FALSE(session::load_lab(sim(), prompts_, title).refused()) << title;
    }
    ActionResult load_config(const fs::path& file) {
        prompts_.files.push_back(file.string());
        return session::load_config(sim(), prompts_);
    }
    ActionResult open_exported(const fs::path& file) {
        prompts_.files.push_back(file.string());
        return session::open_exported_file(sim(), prompts_);
    }
    void save_config(const fs::path& file) {
        prompts_.files.push_back(file.string());
        ASSERT_FALSE(session::save_config(sim(), prompts_).refused()) << file;
    }
    ActionResult try_lab(const std::string& title) {
        return session::load_lab(sim(), prompts_, title);
    }
    void select(const std::string& device) {
        ASSERT_FALSE(session::select_device(sim(), prompts_, device).refused()) << device;
    }

private:
    test::TestProgram program_;
    test::ScriptedPrompts prompts_;
    Console console_{program_.sim()};
};

// The host name that the text on the disk gives `device`: the first
// "hostname" line inside its block; its own name without one.
std::string host_name_on_disk(const std::vector<std::string>& lines, const std::string& device) {
    bool inside = false;
    for (const std::string& raw : lines) {
        const std::string line = trim(raw);
        if (line == "Begin " + device) {
            inside = true;
        } else if (inside && line.starts_with("Begin ") && raw.find_first_not_of(' ') == 0) {
            break;  // the next device
        } else if (inside && line.starts_with("hostname")) {
            const std::string name = trim(line.substr(line.find('=') + 1));
            return name == "unassigned" ? device : name;
        }
    }
    return device;
}

// The addresses of a device in the committed tables.
std::set<std::string> addresses_of(Simulation& sim, const std::string& device) {
    std::set<std::string> out;
    for (const auto& row : sim.db.query("SELECT interface_ip FROM interface_details_pmt i "
                                        "JOIN dev_names d ON i.dev_num = d.dev_num "
                                        "WHERE d.dev_name = ? AND interface_ip NOT IN "
                                        "('UA', 'NA', '')",
                                        device))
        out.insert(row.text(0));
    return out;
}

// The address that a ping's answer names: "PING A:" or "Trying A".
std::string pinged_address(const std::string& answer) {
    for (const std::string lead : {"PING ", "Trying "}) {
        const std::size_t at = answer.find(lead);
        if (at == std::string::npos) continue;
        const std::size_t from = at + lead.size();
        const std::size_t to = answer.find_first_of(": \r", from);
        return answer.substr(from, to - from);
    }
    return {};
}

// After every step: each device's entry in the device list and the current
// device's prompt carry the host name of its candidate text; no two devices
// share one; a ping by each name goes to an address of the device whose
// text holds it, and a name that no text holds reaches nothing.
void expect_one_name_per_device(Session& s, const std::string& step, bool ping) {
    SCOPED_TRACE(step);
    Simulation& sim = s.sim();
    const auto lines = read_lines(sim.file("jconfig_tmp.jcf"));
    std::map<std::string, std::string> device_of;
    for (const auto& row : sim.network.dev_list) {
        if (row[0].empty()) continue;
        const std::string name = host_name_on_disk(lines, row[0]);
        EXPECT_EQ(row[1], name) << row[0];
        EXPECT_TRUE(device_of.emplace(name, row[0]).second) << name << " named twice";
        if (row[0] == sim.device.cur_devname && !sim.telnet.telnet_active) {
            EXPECT_EQ(sim.device.cur_hostname, name);
            EXPECT_EQ(sim.prompt.cli_prompt, "user@" + name + sim.prompt.prompt_char);
        }
    }
    if (!ping) return;
    const std::string run = sim.prompt.cli_mode == CliMode::Configuration ? "run " : "";
    for (const auto& [name, device] : device_of) {
        const std::set<std::string> addresses = addresses_of(sim, device);
        if (addresses.empty()) continue;
        const std::string address = pinged_address(s.line(run + "ping " + name));
        EXPECT_TRUE(addresses.count(address)) << "ping " << name << " went to " << address;
    }
    for (const std::string stale : {"Tmp", "Core", "R1", "SW1", "PC1"}) {
        if (device_of.count(stale)) continue;
        EXPECT_EQ(pinged_address(s.line(run + "ping " + stale)), stale) << stale;
    }
}

struct Walk {
    const char* lab;
    unsigned seed;
};

// One lab of each shipped network.
const Walk kWalks[] = {
    {"Lab 1: The command line", 11},
    {"Lab 3: Static routes along a chain", 12},
    {"Lab 8: OSPF in the backbone area", 13},
    {"Lab 12: VLANs and access ports", 14},
    {"Lab 14: Spanning tree on a ring", 15},
};

constexpr int kSteps = 40;

TEST(HostNames, RandomWalksKeepOneNamePerDevice) {
    for (const Walk& walk : kWalks) {
        SCOPED_TRACE(walk.lab);
        Session s;
        s.load_lab(walk.lab);
        std::mt19937 random(walk.seed);
        std::vector<std::string> devices;
        for (const auto& row : s.sim().network.dev_list)
            if (!row[0].empty()) devices.push_back(row[0]);
        std::vector<std::string> names = devices;
        names.insert(names.end(), {"Tmp", "Core"});
        const auto pick = [&](const std::vector<std::string>& from) {
            return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
        };
        s.line("configure");
        for (int i = 0; i < kSteps; ++i) {
            std::string step;
            switch (std::uniform_int_distribution<int>(0, 8)(random)) {
            case 0:
                step = "select " + pick(devices);
                s.select(step.substr(7));
                s.line("configure");
                break;
            case 1:
            case 2:
                step = "set system host-name " + pick(names);
                s.line(step);
                break;
            case 3:
                step = "commit";
                s.line(step);
                break;
            case 4:
                step = "rollback";
                s.line(step);
                break;
            case 5:
                step = "save w" + std::to_string(random() % 2);
                s.line(step);
                break;
            case 6:
                step = "load override w" + std::to_string(random() % 2);
                s.line(step);
                break;
            case 7:
                step = "delete at [edit system]";
                s.line("edit system");
                s.line("delete");
                s.line("yes");
                s.line("top");
                break;
            case 8:
                step = "delete at [edit]";
                s.line("delete");
                s.line("yes");
                break;
            }
            expect_one_name_per_device(s, std::to_string(i) + ": " + step, i % 4 == 3);
        }
        expect_one_name_per_device(s, "the end", true);
    }
}

// ---- a failed step ----------------------------------------------------------

// What a step may change: every working text, the tables' rows, the names,
// the prompt and the console's device.
struct State {
    std::map<std::string, std::string> texts;
    std::map<std::string, std::vector<std::string>> tables;
    std::vector<std::string> names;
    std::string host;
    std::string prompt;
    std::string device;  // the console's device, its model and config_loaded
    bool operator==(const State&) const = default;
};

State state_of(Simulation& sim) {
    State st;
    for (const char* f : {"jconfig_tmp.jcf", "jconfig_tmp1.jcf", "jconfig_pmt.jcf",
                          "jconfig_roolback.jcf"})
        st.texts[f] = read_text(sim.file(f));
    for (const auto& t : sim.db.query("SELECT name FROM sqlite_master WHERE type = 'table' "
                                      "ORDER BY name")) {
        const std::string table = t.text(0);
        auto& rows = st.tables[table];
        for (const auto& r : sim.db.query("SELECT * FROM \"" + table + "\" ORDER BY rowid")) {
            std::string row;
            for (std::size_t c = 0; c < r.values.size(); ++c) row += r.text(c) + '|';
            rows.push_back(row);
        }
    }
    for (const auto& row : sim.network.dev_list) st.names.push_back(row[0] + "=" + row[1]);
    st.host = sim.device.cur_hostname;
    st.prompt = sim.prompt.cli_prompt;
    st.device = sim.device.cur_devname + " " + sim.device.dev_model +
                (sim.config.config_loaded ? " loaded" : "");
    return st;
}

struct FailedStep {
    const char* name;
    std::vector<std::string> before;  // typed at [edit] first, without faults
    std::vector<std::string> lines;   // the step, each of its renames failed in turn
};

const FailedStep kFailedSteps[] = {
    {"host-name", {}, {"set system host-name Core"}},
    {"host-name at its level", {}, {"edit system", "set host-name Core"}},
    {"delete", {"set system host-name Core", "commit"}, {"edit system", "delete", "yes"}},
    {"rollback", {"set system host-name Core", "commit", "set system host-name Edge", "commit"},
     {"rollback"}},
    {"load override", {"save w", "set system host-name Core"}, {"load override w"}},
    {"commit", {"save w", "load override w", "set system host-name Core"}, {"commit"}},
};

TEST(HostNames, AStepWhoseWriteFailsChangesNothing) {
    for (const FailedStep& step : kFailedSteps) {
        SCOPED_TRACE(step.name);
        for (int nth = 1;; ++nth) {
            SCOPED_TRACE("rename " + std::to_string(nth) + " fails");
            Session s;
            s.load_lab("Lab 3: Static routes along a chain");
            s.line("configure");
            for (const std::string& l : step.before) s.line(l);
            const State before = state_of(s.sim());
            set_rename_fault({nth, false});
            std::string answers;
            for (const std::string& l : step.lines) answers += s.line(l);
            const bool failed = renames_counted() >= nth;
            set_rename_fault({});
            if (!failed) {
                // Every rename of the step has failed once: the step done
                // whole renames the device.
                EXPECT_GT(nth, 1);
                EXPECT_NE(state_of(s.sim()), before) << answers;
                break;
            }
            s.line("top");
            const State after = state_of(s.sim());
            EXPECT_EQ(after.texts, before.texts) << answers;
            EXPECT_TRUE(after.tables == before.tables) << answers;
            EXPECT_EQ(after.names, before.names) << answers;
            EXPECT_EQ(after.host, before.host) << answers;
            EXPECT_EQ(after.prompt, before.prompt) << answers;
            expect_one_name_per_device(s, "after the failed step", false);
        }
    }
}

// Changes a Lab 3 text by hand: R3's block names it R1, as R1's does.
void give_r3_the_name_r1(const fs::path& text) {
    auto lines = read_lines(text);
    std::size_t renamed = 0;
    for (std::string& l : lines)
        if (trim(l) == "hostname = R3") {
            l = "          hostname = R1";
            ++renamed;
        }
    ASSERT_EQ(renamed, 1u);
    ASSERT_TRUE(write_lines(text, lines));
}

// A saved text changed by hand so that two devices carry one host name:
// neither `load override` nor Load Config takes it, and nothing changes.
TEST(HostNames, ATextGivingTwoDevicesOneNameIsNotLoaded) {
    Session s;
    s.load_lab("Lab 3: Static routes along a chain");
    s.line("configure");
    s.line("save w");
    const fs::path saved = s.sim().file("config") / "w.jcf";
    ASSERT_NO_FATAL_FAILURE(give_r3_the_name_r1(saved));
    s.line("set system host-name Core");
    const State before = state_of(s.sim());
    EXPECT_NE(s.line("load override w").find("Hostname already assigned"), std::string::npos);
    EXPECT_TRUE(state_of(s.sim()) == before);
    s.line("exit");
    const State operational = state_of(s.sim());
    const ActionResult loaded = s.load_config(saved);
    EXPECT_TRUE(loaded.refused());
    EXPECT_NE(loaded.reason.find("host name R1"), std::string::npos) << loaded.reason;
    EXPECT_TRUE(state_of(s.sim()) == operational);
    expect_one_name_per_device(s, "after the refused loads", false);
}

// A rollback into a text that gives two devices one name (the rollback copy
// changed by hand) is refused, and nothing changes.
TEST(HostNames, ARollbackIntoTwoDevicesOfOneNameIsRefused) {
    Session s;
    s.load_lab("Lab 3: Static routes along a chain");
    s.line("configure");
    s.line("commit");
    const fs::path copy = s.sim().file("jconfig_roolback.jcf");
    ASSERT_NO_FATAL_FAILURE(give_r3_the_name_r1(copy));
    s.line("set system host-name Core");
    const State before = state_of(s.sim());
    EXPECT_NE(s.line("rollback").find("Hostname already assigned"), std::string::npos);
    EXPECT_TRUE(state_of(s.sim()) == before);
    expect_one_name_per_device(s, "after the refused rollback", false);
}

// ---- a load or rollback one of whose reads or writes fails -------------------

// A step that replaces the network or its texts: what comes before it
// (without faults), and the step itself, which says whether it reported
// itself done.
struct NetworkStep {
    const char* name;
    std::function<void(Session&)> before;
    std::function<bool(Session&)> step;
};

// Lines typed one after another.
std::function<void(Session&)> typed(std::vector<std::string> lines) {
    return [lines](Session& s) {
        for (const std::string& l : lines) s.line(l);
    };
}
// A line typed: done when its answer holds `done`.
std::function<bool(Session&)> answered(std::string line, std::string done) {
    return [line, done](Session& s) { return s.line(line).find(done) != std::string::npos; };
}

const fs::path kExport = fs::path(TRALLIS_SOURCE_DIR) / "tests/transcripts/exports/three_routers.jcf";

// On Lab 8, on a device that the next network has not.
void on_lab_8_r4(Session& s) {
    s.load_lab("Lab 8: OSPF in the backbone area");
    s.select("R4");
}

const NetworkStep kNetworkSteps[] = {
    {"Load Lab", on_lab_8_r4,
     [](Session& s) { return !s.try_lab("Lab 1: The command line").refused(); }},
    {"Load Config",
     [](Session& s) {
         s.load_lab("Lab 3: Static routes along a chain");
         s.save_config(s.sim().file("config") / "w.jcf");
         on_lab_8_r4(s);
     },
     [](Session& s) { return !s.load_config(s.sim().file("config") / "w.jcf").refused(); }},
    {"Open Exported File", on_lab_8_r4,
     [](Session& s) { return !s.open_exported(kExport).refused(); }},
    {"load override",
     [](Session& s) {
         s.load_lab("Lab 3: Static routes along a chain");
         typed({"configure", "save w", "set system host-name Core"})(s);
     },
     answered("load override w", "load complete")},
    {"commit of a loaded text",
     [](Session& s) {
         s.load_lab("Lab 3: Static routes along a chain");
         typed({"configure", "save w", "set system host-name Core", "commit", "exit"})(s);
         s.select("R2");
         typed({"configure", "load override w"})(s);
     },
     answered("commit", "commit complete")},
    {"rollback",
     [](Session& s) {
         s.load_lab("Lab 3: Static routes along a chain");
         typed({"configure", "set system host-name Core", "commit", "set system host-name Edge",
                "commit"})(s);
     },
     answered("rollback", "rollback complete")},
};

// One kind of fault: armed for the nth of its steps, and how many it counted.
struct Fault {
    const char* name;
    std::function<void(int)> arm;
    std::function<int()> counted;
};

const Fault kFaults[] = {
    {"read", [](int nth) { set_read_fault(nth); }, reads_counted},
    {"write", [](int nth) { set_write_fault(nth); }, writes_counted},
    {"rename", [](int nth) { set_rename_fault({nth, false}); }, renames_counted},
};

void disarm_faults() {
    set_read_fault(0);
    set_write_fault(0);
    set_rename_fault({});
}

// Every read and every write of each step failing in turn: the step is
// reported done and the network is the one it loads, the console on one of
// its devices, or it is reported failed and nothing changed.
TEST(HostNames, ALoadOrRollbackIsDoneAndReportedDoneOrNotDoneAtAll) {
    for (const NetworkStep& step : kNetworkSteps) {
        SCOPED_TRACE(step.name);
        State loaded;
        {
            Session s;
            step.before(s);
            ASSERT_TRUE(step.step(s));
            loaded = state_of(s.sim());
        }
        for (const Fault& fault : kFaults) {
            for (int nth = 1;; ++nth) {
                SCOPED_TRACE(std::string(fault.name) + " " + std::to_string(nth) + " fails");
                Session s;
                step.before(s);
                const State before = state_of(s.sim());
                fault.arm(nth);
                const bool done = step.step(s);
                const bool failed = fault.counted() >= nth;
                disarm_faults();
                const State after = state_of(s.sim());
                if (done) {
                    EXPECT_TRUE(after == loaded);
                    const auto& devices = s.sim().network.dev_list;
                    EXPECT_TRUE(std::any_of(devices.begin(), devices.end(), [&](const auto& row) {
                        return !row[0].empty() && row[0] == s.sim().device.cur_devname;
                    })) << s.sim().device.cur_devname;
                    expect_one_name_per_device(s, "after the step", false);
                } else {
                    EXPECT_TRUE(failed);
                    EXPECT_TRUE(after == before);
                }
                if (!failed) break;
            }
        }
    }
}

}  // namespace
}  // namespace trallis
