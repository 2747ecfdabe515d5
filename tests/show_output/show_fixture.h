// A simulation on the default lab (three M10i routers) for the show outputs,
// with shortcuts that write committed rows and texts.
#pragma once

#include <string>
#include <vector>

#include "platform/text_file.h"
#include "simulation/simulation.h"
#include "support/fixture_grammar.h"
#include "support/test_program.h"

namespace trallis::test {

// The lines of an output text split at its CR LF line ends.
inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        out.push_back(text.substr(from, at - from));
    out.push_back(text.substr(from));
    return out;
}

class ShowFixture {
public:
    ShowFixture() { open_device(sim(), "R1", DeviceKind::Router, "M10i", CliMode::Operational); }
    Simulation& sim() { return program_.sim(); }
    Database& db() { return program_.db(); }
    FixedClock& clock() { return program_.clock(); }

    // Makes another device active (it keeps the rows it has).
    void become(const std::string& device, DeviceKind kind, const std::string& model) {
        sim().device.cur_devname = sim().device.cur_hostname = device;
        sim().device.dev_type = kind;
        sim().device.dev_model = model;
    }
    // Adds a device to dev_names; returns its number.
    std::int64_t add_device(const std::string& device) {
        auto row = db().query_one("SELECT coalesce(max(dev_num), 0) + 1 FROM dev_names");
        const std::int64_t n = row->integer(std::size_t{0});
        db().run("INSERT INTO dev_names (dev_num, dev_name) VALUES (?, ?)", n, device);
        return n;
    }
    // Replaces the committed text (and the candidate text) with these lines.
    void texts(const std::vector<std::string>& lines) {
        ASSERT_TRUE(write_lines(sim().file("jconfig_pmt.jcf"), lines));
        ASSERT_TRUE(write_lines(sim().file("jconfig_tmp.jcf"), lines));
    }
    std::string file(const std::string& name) { return read_text(sim().file(name)); }

private:
    TestProgram program_;
};

}  // namespace trallis::test
