// After every action of the window the canvas, the design tables and the
// saved design file tell of one design.
#include "designer_fixture.h"

#include <algorithm>
#include <functional>

#include "designer/design_tables.h"
#include "platform/text_file.h"

namespace trallis::test {
namespace {

class AgreementTest : public DesignerTest {
protected:
    // Design files are kept under the program folder's "user" directory.
    std::string file(const std::string& name) {
        return (program.folder() / "user" / name).string();
    }
    // The path is queued as the answer to the file prompt before save_design asks for it.
    void save_as(const std::string& path) {
        prompts.files.push_back(path);
        d().save_design();
    }
    // The devices, cables and labels that the canvas shows, as text.
    static std::vector<std::string> shown(const Canvas& c) {
        std::vector<std::string> out;
        for (const CanvasDevice& dev : c.devices)
            out.push_back(dev.host + " " + dev.model + " @" + std::to_string(dev.x) + "," +
                          std::to_string(dev.y));
        for (const CableLine& l : c.lines)
            out.push_back("line " + std::to_string(l.x1) + "," + std::to_string(l.y1) + " " +
                          std::to_string(l.x2) + "," + std::to_string(l.y2));
        for (const CanvasLabel& l : c.labels)
            out.push_back(l.text + " @" + std::to_string(l.x) + "," + std::to_string(l.y));
        std::sort(out.begin(), out.end());
        return out;
    }

    // Checks, in order, that devices match the tables' positions and that each cable's line and
    // labels match its IP_Info rows. When any device is placed, it also checks that the saved file
    // matches the design and that reopening it gives the same canvas and the same interface rows.
    void expect_agreement(const std::string& after) {
        SCOPED_TRACE("after " + after);
        const Canvas& canvas = d().canvas();
        // The devices: the tables' rows, where they say.
        std::vector<std::string> in_tables, on_canvas;
        for (const PlacedDevice& p : placed_devices(db()))
            in_tables.push_back(p.host + " " + std::to_string(p.x) + "," + std::to_string(p.y));
        for (const CanvasDevice& dev : canvas.devices)
            on_canvas.push_back(dev.host + " " + std::to_string(dev.x) + "," +
                                std::to_string(dev.y));
        EXPECT_EQ(on_canvas, in_tables);
        // The cables: one line per cable of the tables, its ends on the
        // icons of the two devices that the tables join by it.
        const auto cables = count("SELECT COUNT(*) FROM IP_Info WHERE lineno > 0") / 2;
        ASSERT_EQ(static_cast<std::int64_t>(canvas.lines.size()), cables);
        for (const DbRow& r : db().query(
                 "SELECT lineno, hostname, label_x, label_y, mediatype FROM IP_Info "
                 "WHERE lineno > 0 ORDER BY lineno, rowid")) {
            // Line numbers start at 1, so a cable's line is at index lineno - 1.
            const CableLine& l = canvas.lines.at(static_cast<std::size_t>(r.integer(0)) - 1);
            const auto dev = placed_device(db(), r.text(1));
            ASSERT_TRUE(dev);
            EXPECT_TRUE(on_icon(dev->x, dev->y, l.x1, l.y1) || on_icon(dev->x, dev->y, l.x2, l.y2))
                << "cable " << r.integer(0) << " does not reach " << r.text(1);
            // The label the canvas shows is the one the tables keep.
            EXPECT_TRUE(std::any_of(canvas.labels.begin(), canvas.labels.end(),
                                    [&](const CanvasLabel& c) {
                                        return c.text == r.text(4) && c.x == r.integer(2) &&
                                               c.y == r.integer(3);
                                    }))
                << r.text(1) << " " << r.text(4);
        }
        // Every cable shows two labels, one at each end.
        EXPECT_EQ(static_cast<std::int64_t>(canvas.labels.size()), 2 * cables);
        if (placed_devices(db()).empty()) return;
        // The saved file holds the same design, and opens as the same canvas.
        const std::string path = file("agree.dgm");
        save_as(path);
        EXPECT_EQ(read_text(path), crlf_lines(design_file_lines(d().current_design())));
        const std::vector<std::string> before = shown(canvas);
        const auto interfaces_before =
            db().query("SELECT hostname, mediatype, ipadd, maskadd, connected, todevice, "
                       "tointerface, lineno, label_x, label_y FROM IP_Info ORDER BY rowid");
        // A second designer opens the file over the same simulation, so the interface rows
        // compared below are the ones rewritten by that opening.
        Designer reopened(program.sim(), prompts, prompts);
        ASSERT_TRUE(reopened.open_design_file(path));
        EXPECT_EQ(shown(reopened.canvas()), before);
        const auto interfaces_after =
            db().query("SELECT hostname, mediatype, ipadd, maskadd, connected, todevice, "
                       "tointerface, lineno, label_x, label_y FROM IP_Info ORDER BY rowid");
        ASSERT_EQ(interfaces_after.size(), interfaces_before.size());
        for (std::size_t i = 0; i < interfaces_after.size(); ++i)
            for (int c = 0; c < 10; ++c)
                EXPECT_EQ(interfaces_after[i].text(c), interfaces_before[i].text(c));
        // The window goes on with the design as it was opened again.
        designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
        ASSERT_TRUE(d().open_design_file(path));
        EXPECT_EQ(shown(d().canvas()), before);
    }
    // The drag is made of three steps: press on the icon, move one pixel with the button held,
    // then drop at the target.
    void move(std::pair<int, int> from, std::pair<int, int> to) {
        (void)d().press(MouseButton::left, from.first, from.second);
        ASSERT_TRUE(d().mouse_move(true, from.first + 1, from.second));
        d().drop("", to.first, to.second);
    }
    // The right press must select the device, and the queued yes answers the confirmation.
    void remove_device_at(std::pair<int, int> at) {
        ASSERT_TRUE(d().press(MouseButton::right, at.first, at.second));
        prompts.answers.push_back(Answer::yes);
        d().remove_device();
    }
};

// The final state follows from the steps. Every cable touched SW1 or the removed R1, so removing
// SW1 leaves no cables.
TEST_F(AgreementTest, CanvasTablesAndFileAgreeAfterEachAction) {
    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<Step> steps = {
        {"drop R1", [&] { place("J2350", 100, 100, "R1"); }},
        {"drop SW1", [&] { place("EX3200-24T", 300, 100, "SW1"); }},
        {"drop PC1", [&] { place("PC", 300, 300, "PC1"); }},
        {"drop PC2", [&] { place("PC", 100, 300, "PC2"); }},
        {"cable R1-SW1", [&] { cable("Ethernet", {115, 115}, {315, 115}); }},
        {"cable SW1-PC1", [&] { cable("Ethernet", {315, 115}, {315, 315}); }},
        {"cable SW1-PC2", [&] { cable("Ethernet", {310, 110}, {115, 315}); }},
        {"move SW1", [&] { move({315, 115}, {250, 180}); }},
        {"move PC1", [&] { move({315, 315}, {420, 330}); }},
        {"a refused drop beside R1", [&] { place("PC", 110, 110); }},
        // The first device placed goes: the positions of those after it
        // must stay theirs.
        {"remove R1", [&] { remove_device_at({115, 115}); }},
        {"remove a connection of SW1",
         [&] {
             // The removal prompt is answered by choosing the connection at index 0.
             prompts.removals = {{0}};
             ASSERT_TRUE(d().press(MouseButton::right, 265, 195));
             d().remove_connection();
         }},
        {"drop R2 where R1 stood", [&] { place("J2350", 100, 100, "R2"); }},
        {"cable R2-SW1", [&] { cable("Ethernet", {115, 115}, {265, 195}); }},
        {"save as another file and open it", [&] {
             const std::string other = file("other.dgm");
             save_as(other);
             designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
             ASSERT_TRUE(d().open_design_file(other));
         }},
        {"move PC2 after the opening", [&] { move({115, 315}, {60, 360}); }},
        {"remove SW1", [&] { remove_device_at({265, 195}); }},
    };
    for (const Step& s : steps) {
        prompts.messages.clear();
        s.act();
        // Removals say that they succeeded; nothing else has a word to say.
        if (std::string(s.name).rfind("remove", 0) != 0) {
            EXPECT_EQ(prompts.messages, std::vector<std::string>{}) << s.name;
        }
        expect_agreement(s.name);
    }
    EXPECT_EQ(d().cable_count(), 0);
    // R1 and SW1 were removed, leaving R2, PC1 and PC2.
    EXPECT_EQ(d().canvas().devices.size(), 3u);  // PC1, PC2 and R2
}

}  // namespace
}  // namespace trallis::test
