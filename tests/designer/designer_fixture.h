// A designer opened on a private copy of the program folder, with scripted
// answers, and small readers of the design tables.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer/design_export.h"
#include "designer/designer.h"
#include "support/scripted_prompts.h"
#include "support/test_program.h"

namespace trallis::test {

// In place of the export's picture: keeps the canvas it is drawn from.
class KeptPicture : public designer::PictureRenderer {
public:
    designer::Canvas drawn;
    std::optional<std::string> bmp(const designer::Canvas& picture) override {
        drawn = picture;
        return std::string("BM picture");
    }
};

class DesignerTest : public ::testing::Test {
protected:
    DesignerTest() : designer(std::make_unique<Designer>(program.sim(), prompts, prompts)) {}

    Database& db() { return program.db(); }
    Designer& d() { return *designer; }

    // Drops `model` at (x, y) and names it `name` (the proposal when empty).
    void place(const std::string& model, double x, double y, const std::string& name = {},
               std::vector<std::string> modules = {}) {
        if (!name.empty()) prompts.inputs.push_back(name);
        if (!modules.empty()) prompts.modules.push_back(std::move(modules));
        d().drop(model, x, y);
    }
    // R1 at (100, 100), R2 at (300, 100), R3 at (300, 300), J2350s with
    // ge-0/0/0 to ge-0/0/3 each.
    void three_routers() {
        place("J2350", 100, 100);
        place("J2350", 300, 100);
        place("J2350", 300, 300);
    }
    // Draws a cable: connector dropped at `from`, far device pressed at `to`,
    // the interfaces at lines `from_line` and `to_line` of the pickers.
    void cable(const std::string& connector, std::pair<int, int> from, std::pair<int, int> to,
               int from_line = 0, int to_line = 0) {
        prompts.picks.push_back(from_line);
        prompts.picks.push_back(to_line);
        d().drop(connector, from.first, from.second);
        (void)d().press(MouseButton::left, to.first, to.second);
    }
    std::vector<std::string> interfaces(const std::string& host) {
        std::vector<std::string> names;
        for (const DbRow& r : db().query(
                 "SELECT mediatype FROM IP_Info WHERE hostname = ? ORDER BY rowid", host))
            names.push_back(r.text(0));
        return names;
    }
    // mediatype, connected, todevice, tointerface, lineno of one interface.
    std::string row(const std::string& host, const std::string& iface) {
        auto r = db().query_one("SELECT connected, todevice, tointerface, lineno, ipadd, maskadd "
                                "FROM IP_Info WHERE hostname = ? AND mediatype = ?",
                                host, iface);
        if (!r) return "none";
        return std::string(r->flag(0) ? "connected " : "free ") + r->text(1) + " " + r->text(2) +
               " " + r->text(3) + " " + r->text(4) + " " + r->text(5);
    }
    std::int64_t count(const std::string& sql) { return db().query_one(sql)->integer(0); }

    TestProgram program;
    ScriptedPrompts prompts;
    std::unique_ptr<Designer> designer;
};

}  // namespace trallis::test
