// The export: configuration text and table dump byte-exact for a small
// design, loadable by the simulator's Open Exported File, written all or none.
#include "designer_fixture.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>
#include <system_error>

#include "designer/design_export.h"
#include "platform/text_file.h"
#include "store/config_text.h"
#include "store/load_save.h"
#include "store/set_stamp.h"
#include "store/table_dump.h"
#include "support/write_faults.h"

namespace trallis::test {
namespace {

// Stands in for the export's picture renderer: it keeps the canvas it is handed and, while works
// is false, gives back no picture, so a test can make the picture step fail.
class FakePicture : public PictureRenderer {
public:
    // Tests that turn this off turn it back on before the next export of the same test.
    bool works = true;
    Canvas drawn;
    // The canvas is kept before works is checked, so drawn is filled even when no picture is
    // returned; the returned bytes are what the tests later read back from the .jpg file.
    std::optional<std::string> bmp(const Canvas& picture) override {
        drawn = picture;
        if (!works) return std::nullopt;
        return std::string("BM picture");
    }
};

class ExportTest : public DesignerTest {
protected:
    // The renderer is a member of this fixture, so the pointer handed to the designer stays valid
    // for the whole test.
    ExportTest() { d().set_picture_renderer(&picture); }
    // Every export, link and folder the tests make goes under the program folder's user subfolder.
    std::filesystem::path user(const std::string& name) { return program.folder() / "user" / name; }
    // Golden files are read from the source tree, not from the program copy, so a test cannot
    // change them.
    std::filesystem::path expected(const std::string& name) {
        return std::filesystem::path(TRALLIS_SOURCE_DIR) / "tests/designer/expected" / name;
    }
    // Builds the design most tests export: two routers one cable apart, each given one address and
    // mask, and a description with a line break in it.
    void two_routers() {
        place("J2350", 100, 100);
        place("J2350", 300, 100);
        prompts.addresses = {{{-1, "10.0.0.1", "255.255.255.0"}}, {{-1, "10.0.0.2", "255.255.255.252"}}};
        (void)d().press(MouseButton::right, 110, 110);
        d().configure_device();
        (void)d().press(MouseButton::right, 310, 110);
        d().configure_device();
        cable("Gigabit Ethernet", {110, 110}, {310, 110});
        d().click_description();
        d().set_description("Two routers\r\nback to back");
    }
    FakePicture picture;
};

// A typed name without an extension becomes the .jcf, and the tables and picture are written
// beside it under the same stem.
TEST_F(ExportTest, ANameTypedWithoutExtensionIsAJcf) {
    two_routers();
    const std::string typed = user("net").string();
    prompts.files = {typed};
    d().export_network();
    ASSERT_EQ(prompts.file_dialogs.size(), 1u);
    EXPECT_EQ(prompts.file_dialogs[0].default_extension, "jcf");
    for (const char* written : {".jcf", ".tbl", ".jpg"})
        EXPECT_TRUE(std::filesystem::exists(typed + written)) << written;
    // The bare typed name is never written; only the three names with extensions are.
    EXPECT_FALSE(std::filesystem::exists(typed));
    EXPECT_TRUE(prompts.questions.empty());

    // Again under the same name: the question names the three files, and No
    // leaves them as they were.
    ASSERT_TRUE(write_text(typed + ".tbl", "kept\r\n"));
    prompts.files = {typed};
    prompts.answers = {Answer::no};
    d().export_network();
    ASSERT_EQ(prompts.questions.size(), 1u);
    EXPECT_EQ(prompts.questions[0],
              "net.jcf, net.tbl and net.jpg already exist.\r\nDo you want to replace them?");
    // Answering No leaves the old dump as it was, so no file of the set is written before the
    // question is answered.
    EXPECT_EQ(read_text(typed + ".tbl"), "kept\r\n");
}

// An export to a name that is a link writes the set of the file it leads to,
// and the question names those three files; one whose table dump or picture
// is a link is refused before any question, naming it, and writes nothing.
TEST_F(ExportTest, AnExportThroughALinkWritesTheSetOfItsFile) {
    two_routers();
    prompts.files = {user("e1.jcf").string()};
    d().export_network();
    // The link's target is relative, so el.jcf resolves to e1.jcf in the same user folder.
    std::filesystem::create_symlink("e1.jcf", user("el.jcf"));
    // Typing el makes el.jcf, which is the link; the set then takes its stem from the target, e1,
    // so the question names the e1 files and no el companions appear.
    prompts.files = {user("el").string()};
    prompts.answers = {Answer::yes};
    d().export_network();
    EXPECT_EQ(prompts.questions, std::vector<std::string>{"e1.jcf, e1.tbl and e1.jpg already exist."
                                                          "\r\nDo you want to replace them?"});
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();
    for (const char* name : {"el.tbl", "el.jpg"}) EXPECT_FALSE(std::filesystem::exists(user(name)));
    auto text = read_lines(user("e1.jcf"));
    auto tables = read_lines(user("e1.tbl"));
    // Both files of the new set carry the same stamp, which ties the text to the dump written in
    // the same export.
    EXPECT_EQ(take_set_stamp(text), take_set_stamp(tables));

    // Each pass leaves exactly one companion as a link, since both are removed first; cmp.jcf does
    // not exist, so a refusal comes as a message, not a question.
    for (const char* companion : {"cmp.tbl", "cmp.jpg"}) {
        std::filesystem::remove(user("cmp.tbl"));
        std::filesystem::remove(user("cmp.jpg"));
        std::filesystem::create_symlink(
            "e1" + std::filesystem::path(companion).extension().string(), user(companion));
        // The link targets are read first so the checks below can show that nothing was written
        // through the link.
        const std::string dump = read_text(user("e1.tbl")), shown = read_text(user("e1.jpg"));
        prompts.questions.clear();
        prompts.messages.clear();
        prompts.files = {user("cmp").string()};
        d().export_network();
        EXPECT_TRUE(prompts.questions.empty()) << companion;
        ASSERT_EQ(prompts.messages.size(), 1u) << companion;
        EXPECT_NE(prompts.messages[0].find(user(companion).string() + " is a link"),
                  std::string::npos)
            << prompts.messages[0];
        EXPECT_FALSE(std::filesystem::exists(user("cmp.jcf"))) << companion;
        EXPECT_EQ(read_text(user("e1.tbl")), dump) << companion;
        EXPECT_EQ(read_text(user("e1.jpg")), shown) << companion;
    }
}

// A link put at a decided name while the replace question is open is not
// followed: the export is refused, naming it, and writes nothing through
// it. A link to a name not ending in .jcf is refused before any question.
TEST_F(ExportTest, AnExportFollowsNoLinkPutAtItsNameMeanwhile) {
    namespace fs = std::filesystem;
    two_routers();
    // Two complete sets, w1 and oth, are exported first; oth.jcf is the file the link will later
    // lead to.
    for (const char* name : {"w1", "oth"}) {
        prompts.files = {user(name).string()};
        d().export_network();
    }
    ASSERT_TRUE(prompts.messages.empty()) << prompts.messages.front();
    const std::string other = read_text(user("oth.jcf")), dump = read_text(user("w1.tbl"));
    prompts.files = {user("w1").string()};
    prompts.answers = {Answer::yes};
    // Runs while the replace question is open, after the names are decided, turning w1.jcf into a
    // link to oth.jcf.
    prompts.while_asked = [&] {
        fs::remove(user("w1.jcf"));
        fs::create_symlink("oth.jcf", user("w1.jcf"));
    };
    d().export_network();
    EXPECT_EQ(prompts.questions.size(), 1u);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_NE(prompts.messages[0].find("w1.jcf is a link"), std::string::npos)
        << prompts.messages[0];
    // The link itself is left, the file it leads to is unchanged and the old w1 dump is untouched.
    EXPECT_TRUE(fs::is_symlink(user("w1.jcf")));
    EXPECT_EQ(read_text(user("oth.jcf")), other);
    EXPECT_EQ(read_text(user("w1.tbl")), dump);

    // None of these targets ends in lower-case .jcf: one has no extension, one has it in capitals,
    // one has another extension.
    for (const char* to : {"w1", "w1.JCF", "w1.bak"}) {
        fs::remove(user("nx.jcf"));
        fs::create_symlink(to, user("nx.jcf"));
        prompts.questions.clear();
        prompts.messages.clear();
        prompts.files = {user("nx").string()};
        d().export_network();
        EXPECT_TRUE(prompts.questions.empty()) << to;
        ASSERT_EQ(prompts.messages.size(), 1u) << to;
        EXPECT_NE(prompts.messages[0].find(user("nx.jcf").string() + " is a link to " +
                                           user(to).string()),
                  std::string::npos)
            << prompts.messages[0];
        // The link's target is never created by the refused export.
        EXPECT_FALSE(fs::exists(user(to))) << to;
        EXPECT_EQ(read_text(user("w1.tbl")), dump) << to;
    }
}

TEST_F(ExportTest, TwoRoutersByteExactAndOpenedBySimulator) {
    two_routers();
    // A row left as if by a simulation; after the export is opened the table has none, so opening
    // the export clears it.
    db().run("INSERT INTO static_routes_pmt (dest_ip, dest_mask, nexthop_ip, dev_num) VALUES ('9.9.9.0', '24', '1.1.1.1', 7)");  // left by a simulation
    prompts.files = {user("two.lab.jcf").string()};
    d().export_network();
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();
    // Byte for byte but the stamp that both files begin with, new at every export.
    auto text = read_lines(user("two.lab.jcf"));
    auto tables = read_lines(user("two.lab.tbl"));
    // take_set_stamp takes the stamp out of the lines, so what remains is compared with the golden
    // files byte for byte once rejoined with CRLF and a final CRLF.
    const auto stamp = take_set_stamp(text);
    ASSERT_TRUE(stamp);
    EXPECT_EQ(take_set_stamp(tables), stamp);
    EXPECT_EQ(join_crlf(text) + "\r\n", read_text(expected("two_routers.jcf")));
    EXPECT_EQ(join_crlf(tables) + "\r\n", read_text(expected("two_routers.tbl")));
    EXPECT_EQ(read_text(user("two.lab.jpg")), "BM picture");
    // One cable gives one drawn line; the picture gets a copy of the canvas with widths changed,
    // while the designer's own canvas keeps width 3.
    ASSERT_EQ(picture.drawn.lines.size(), 1u);
    EXPECT_EQ(picture.drawn.lines[0].width, 1);  // every cable 1 pixel wide
    EXPECT_EQ(d().canvas().lines[0].width, 3);   // the canvas keeps its own

    // The same design as a design file: the headless tool's test exports it.
    prompts.files = {user("two.dgm").string()};
    d().save_design();
    EXPECT_EQ(read_text(user("two.dgm")), read_text(expected("two_routers.dgm")));

    // An empty message means the simulator accepted the exported file.
    const ActionResult opened =
        load_network(program.sim(), user("two.lab.jcf"), NetworkSource::designer_export);
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM dev_names"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM static_routes_pmt"), 0);
    // Opening a designer export sets diagram_by_hosts on the simulator's network.
    EXPECT_TRUE(program.sim().network.diagram_by_hosts);
}

TEST_F(ExportTest, AllOrNone) {
    two_routers();
    // The first failure is the picture: the export reports it and writes nothing.
    picture.works = false;
    prompts.files = {user("net.jcf").string()};
    d().export_network();
    EXPECT_EQ(prompts.messages.back(), "The network picture could not be drawn; nothing was exported");
    picture.works = true;
    // The routers' interface blocks are the default text's: without it
    // (and with a folder in its place) the export says why.
    const auto default_text = program.folder() / kDefaultText;
    // The default text is moved aside into the user folder so it can be restored after both cases.
    std::filesystem::rename(default_text, user("def.jcf"));
    // ENOENT is the file missing; EISDIR is a folder made in its place on the second pass; the
    // message quotes the system's words for each.
    for (const int why : {ENOENT, EISDIR}) {
        if (why == EISDIR) std::filesystem::create_directory(default_text);
        prompts.files = {user("net.jcf").string()};
        d().export_network();
        EXPECT_EQ(prompts.messages.back(),
                  "The default configuration " + default_text.string() + " could not be read: " +
                      std::generic_category().message(why) + "; nothing was exported");
    }
    // The folder is removed before the file is put back, so the later tests in this body read the
    // real default text.
    std::filesystem::remove(default_text);
    std::filesystem::rename(user("def.jcf"), default_text);
    // The folder nofolder does not exist, so writing fails and only the message's prefix is
    // checked.
    prompts.files = {(program.folder() / "nofolder" / "net.jcf").string()};
    d().export_network();
    EXPECT_EQ(prompts.messages.back().rfind("The network could not be exported", 0), 0u);
    // None of the four failed exports above left a file of the set in the user folder.
    for (const char* f : {"net.jcf", "net.tbl", "net.jpg"})
        EXPECT_FALSE(std::filesystem::exists(user(f))) << f;
    EXPECT_EQ(count("SELECT COUNT(*) FROM devmodel_info"), 0);  // no table rebuilt
}

TEST_F(ExportTest, EmptyDesignAndCancelledDialog) {
    // With nothing placed, the export stops before any dialog.
    d().export_network();
    EXPECT_EQ(prompts.messages.back(), "No network has been designed to export");
    // A refused host name, and an opened file without devices, make no
    // device to export.
    place("PC", 100, 100, "P-C");
    ASSERT_TRUE(d().network_designed());
    // A design file whose counts are all zero and which has no connectors, so opening it leaves no
    // device.
    ASSERT_TRUE(write_text(user("empty.dgm"), "<deviceindex>\r\n 0\r\n 0\r\n 0\r\n"
                                              "<description>\r\n\r\n<connectors>\r\n"));
    prompts.files = {user("empty.dgm").string(), user("empty.jcf").string()};
    d().open_design();
    d().export_network();
    EXPECT_EQ(prompts.messages.back(), "No network has been designed to export");
    // open_design took the first scripted file and the export took none, so the second name is
    // still queued.
    EXPECT_EQ(prompts.files.size(), 1u);  // no export dialog
    // Calling export_to directly is refused the same way and creates no file.
    EXPECT_FALSE(d().export_to(user("empty.jcf")));
    EXPECT_FALSE(std::filesystem::exists(user("empty.jcf")));
    // With no scripted file the export dialog returns nothing, which is taken as a cancel and
    // shows no message.
    prompts.files.clear();
    place("PC", 100, 100);
    prompts.messages.clear();
    d().export_network();  // dialog cancelled
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ExportTest, DescriptionLinesThatReadAsMarkers) {
    two_routers();
    // Lines that start with a marker, or with a space before one, must not be read back as
    // markers.
    const std::string description =
        "<netpath>\r\nnot a picture\r\n <dev_coordinates>\r\n<dev_coordinates>\r\nend";
    d().set_description(description);
    prompts.files = {user("marks.jcf").string()};
    d().export_network();
    const std::string tbl = read_text(user("marks.tbl"));
    // Each line starting with < or a space gains one leading space: <netpath> becomes " <netpath>"
    // and " <dev_coordinates>" becomes "  <dev_coordinates>"; "not a picture" and "end" are kept.
    EXPECT_EQ(tbl.substr(tbl.find("<description>")),
              "<description>\r\n <netpath>\r\nnot a picture\r\n  <dev_coordinates>\r\n"
              " <dev_coordinates>\r\nend\r\n");
    const ActionResult opened =
        load_network(program.sim(), user("marks.jcf"), NetworkSource::designer_export);
    // Loading takes the added spaces off again, giving back the description exactly, and the
    // picture path points at the exported .jpg.
    EXPECT_EQ(opened.message, "");
    EXPECT_EQ(program.sim().network.net_description, description);
    EXPECT_EQ(program.sim().network.net_picture_path, user("marks.jpg").string());
    // A saved configuration of the network keeps them the same way.
    ASSERT_TRUE(save_tables(program.sim(), user("saved.tbl")));
    const auto saved = read_table_dump(db(), user("saved.tbl"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->description, description);
    EXPECT_EQ(saved->picture_path, user("marks.jpg").string());
}

TEST_F(ExportTest, PoePortsAndMoreThanSixDevices) {
    // Seven devices are placed: four EX switches and three PCs, one more than the six the
    // simulator opens.
    place("EX3200-24T", 50, 50);
    place("EX2200-24P-4G", 100, 50);
    place("EX8200-48T", 150, 50);
    place("EX3200-24P", 200, 50);
    for (int x : {250, 300, 350}) place("PC", x, 50);
    prompts.files = {user("big.jcf").string()};
    d().export_network();
    // The export is still written, with a warning instead of a refusal.
    EXPECT_EQ(prompts.messages.back(),
              "The network was exported, but the simulator cannot open a network of more "
              "than six devices");
    EXPECT_TRUE(std::filesystem::exists(user("big.tbl")));
    // Counted rows per device number after the export: 8 for the first switch, 16 for the second
    // and the fourth, all on ge-0/0/ ports, and none for the EX8200.
    EXPECT_EQ(count("SELECT COUNT(*) FROM poe_details_pmt WHERE dev_num = 1"), 8);
    EXPECT_EQ(count("SELECT COUNT(*) FROM poe_details_pmt WHERE dev_num = 2 AND "
                    "int_name LIKE 'ge-0/0/%'"),
              16);
    EXPECT_EQ(count("SELECT COUNT(*) FROM poe_details_pmt WHERE dev_num = 2"), 16);
    EXPECT_EQ(count("SELECT COUNT(*) FROM poe_details_pmt WHERE dev_num = 3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM poe_details_pmt WHERE dev_num = 4"), 16);
    // One row for each of the four EX devices placed; the PCs add none.
    EXPECT_EQ(count("SELECT COUNT(*) FROM switch_macaddr"), 4);
}

TEST_F(ExportTest, SwitchAndPcSkeletons) {
    place("EX3200-24T", 100, 100);
    place("PC", 200, 100);
    // The 3 in this entry is the port index: its address shows up in the fourth port's block
    // checked below.
    prompts.addresses = {{{3, "10.1.1.1", "255.255.255.0"}}};
    (void)d().press(MouseButton::right, 110, 110);
    d().configure_device();
    const auto block = default_interface_block(program.folder() / kDefaultText);
    ASSERT_TRUE(block);
    const std::vector<std::string> text = configuration_skeleton(db(), *block);
    const std::vector<std::string> port0(text.begin() + 5, text.begin() + 29);
    const std::vector<std::string> expected_port = {
        "          Begin ge-0/0/0", "               int_status = enable",
        "               description = unassigned", "               Begin ether-options",
        "                    link-mode = unassigned", "                    speed=unassigned",
        "               End", "               Begin unit 0",
        "                    bandwidth = unassigned", "                    description=unassigned",
        "                    int_status=enable", "                    vlan_id=unassigned",
        "                    Begin family inet", "                         address = unassigned",
        "                    End", "                    Begin family ethernet-switching",
        "                         native-vlan-id = unassigned",
        "                         port-mode = unassigned", "                         Begin vlan",
        "                              members = unassigned", "                         End",
        "                    End", "               End", "          End"};
    EXPECT_EQ(port0, expected_port);
    EXPECT_EQ(text[5 + 3 * 24 + 13], "                         address = 10.1.1.1");
    // 16 ports, then vlan and me0 and the closing lines.
    EXPECT_EQ(text[5 + 16 * 24], "          Begin vlan");
    EXPECT_EQ(text[5 + 16 * 24 + 7], "          Begin me0");
    // The PC's block follows the switch's and has its own Ethernet-options section.
    const auto pc = std::find(text.begin(), text.end(), "Begin PC1");
    ASSERT_NE(pc, text.end());
    EXPECT_NE(std::find(pc, text.end(), "               Begin Ethernet-options"), text.end());
    EXPECT_EQ(text.back(), "End");
}

TEST_F(ExportTest, DefaultInterfaceBlock) {
    const auto block = default_interface_block(program.folder() / kDefaultText);
    ASSERT_TRUE(block);
    // The block taken from the default text is the first interface, from its Begin line to its
    // matching End, with indentation kept.
    EXPECT_EQ(block->front(), "          Begin ge-0/0/0");
    EXPECT_EQ(block->back(), "          End");
    // A text without a whole interface block gives none.
    const std::vector<std::pair<std::string, std::vector<std::string>>> broken = {
        {"missing", {}},
        {"no interfaces", {"Begin R1", "     Begin system", "     End", "End"}},
        {"empty interfaces", {"Begin R1", "     Begin interfaces", "     End", "End"}},
        {"never closed", {"Begin R1", "     Begin interfaces", "          Begin ge-0/0/0",
                          "               speed = unassigned"}},
    };
    for (const auto& [name, lines] : broken) {
        const auto file = user(name + ".jcf");
        // The missing case writes no file, so the reader meets a name that does not exist.
        if (!lines.empty()) {
            ASSERT_TRUE(write_lines(file, lines)) << name;
        }
        // A missing file, no interfaces section, an empty one or an interface never closed all
        // give no block.
        EXPECT_FALSE(default_interface_block(file)) << name;
    }
}

TEST(ExportNames, Masks) {
    EXPECT_EQ(mask_for_tables("255.255.255.0"), "24");
    EXPECT_EQ(mask_for_tables("255.255.0.0"), "16");
    EXPECT_EQ(mask_for_tables("255.0.0.0"), "8");
    EXPECT_EQ(mask_for_tables("255.255.255.252"), "255.255.255.252");
    EXPECT_EQ(mask_for_tables("NA"), "NA");
}

// An export that cannot be written says why in the system's words, and
// writes nothing.
TEST_F(ExportTest, AFailedExportSaysWhy) {
    two_routers();
    ASSERT_TRUE(write_text(user("plain.txt"), "a file"));
    // A missing parent folder and a plain file used as a folder, each with the system error it
    // gives.
    const struct {
        std::filesystem::path to;
        std::errc reason;
    } cases[] = {
        {program.folder() / "missing" / "net.jcf", std::errc::no_such_file_or_directory},
        {user("plain.txt") / "net.jcf", std::errc::not_a_directory},
    };
    for (const auto& c : cases) {
        prompts.messages.clear();
        EXPECT_FALSE(d().export_to(c.to)) << c.to;
        ASSERT_EQ(prompts.messages.size(), 1u) << c.to;
        const std::string& said = prompts.messages[0];
        // The message carries the system's wording for that error and says that nothing was
        // written.
        EXPECT_NE(said.find(std::make_error_code(c.reason).message()), std::string::npos) << said;
        EXPECT_NE(said.find("nothing was written"), std::string::npos) << said;
    }
    EXPECT_EQ(read_text(user("plain.txt")), "a file");
    // A name that the picture or the tables would take as well.
    for (const char* name : {"x.tbl", "x.jpg"}) {
        EXPECT_FALSE(d().export_to(user(name)));
        EXPECT_EQ(prompts.messages.back(),
                  "The network could not be exported to " + user(name).string() +
                      ": the export writes its picture and its tables beside it, in x.tbl and "
                      "x.jpg, so its name may not end in .tbl or .jpg; nothing was written");
        EXPECT_FALSE(std::filesystem::exists(user(name))) << name;
    }
}

// A step of the export that fails (a rename that the system refuses, the
// old file's put aside or the new one's put in place) names the file of the
// set that it was about, after the system's words, and the set saved
// before stays whole.
TEST_F(ExportTest, AFailedStepNamesTheFileOfTheSet) {
    namespace fs = std::filesystem;
    two_routers();
    // A first export makes the set, so the traced export below replaces it.
    prompts.files = {user("lab3").string()};
    d().export_network();
    // The renames of an export over the set, in order.
    std::vector<std::string> trace;
    // The trace records every write step of one replacing export; only its renames are kept, in
    // order.
    set_write_trace(&trace);
    prompts.files = {user("lab3").string()};
    prompts.answers = {Answer::yes};
    d().export_network();
    set_write_trace(nullptr);
    ASSERT_TRUE(prompts.messages.empty()) << prompts.messages.front();
    std::vector<std::string> renames;
    for (const std::string& step : trace)
        if (step.rfind("rename ", 0) == 0) renames.push_back(step);
    const char* const set[] = {"lab3.jcf", "lab3.tbl", "lab3.jpg"};
    std::map<std::string, std::string> before;
    for (const char* name : set) before[name] = read_text(user(name));
    const struct {
        const char* file;
        bool aside;  // the old file put aside; else the new one put in place
        int error;
    } cases[] = {
        {"lab3.jcf", true, ENOSPC}, {"lab3.jpg", true, EIO},     {"lab3.tbl", true, ENOSPC},
        {"lab3.jcf", false, EIO},   {"lab3.jpg", false, ENOSPC}, {"lab3.tbl", false, EIO},
    };
    // Each case fails one rename: putting the old file aside is the rename starting with the
    // file's name, putting the new one in place is the rename ending with it.
    for (const auto& c : cases) {
        const std::string file = user(c.file).string();
        const auto step = std::find_if(renames.begin(), renames.end(), [&](const std::string& r) {
            return c.aside ? r.rfind("rename " + file + " ", 0) == 0 : r.ends_with(" " + file);
        });
        ASSERT_NE(step, renames.end()) << c.file;
        const std::string where = std::string(c.file) + (c.aside ? ", aside" : ", in place");
        prompts.messages.clear();
        prompts.files = {user("lab3").string()};
        prompts.answers = {Answer::yes};
        // The fault's number is the 1-based position of that rename among the traced renames; the
        // fault is cleared right after the export.
        set_rename_fault({static_cast<int>(step - renames.begin()) + 1, false, c.error});
        d().export_network();
        set_rename_fault({});
        ASSERT_EQ(prompts.messages.size(), 1u) << where;
        // The system's words come first, then the file of the set in brackets.
        EXPECT_NE(
            prompts.messages[0].find(std::generic_category().message(c.error) + " [" + file + "]"),
            std::string::npos)
            << where << ": " << prompts.messages[0];
        // After every failed step, all three files of the set read as they did before.
        for (const char* name : set) EXPECT_EQ(read_text(user(name)), before[name]) << where;
    }
}

// A name that names a folder (it ends in "/", "/." or "/..", as typed or at
// the end of a link) is refused by the Save and the Export before any
// question, naming it, and nothing is written in the folder it names.
TEST_F(ExportTest, SaveAndExportRefuseANameOfAFolder) {
    namespace fs = std::filesystem;
    two_routers();
    // Folders named x.jcf and .jcf, and a link ln.jcf whose target g/ ends in a slash.
    fs::create_directory(user("x.jcf"));
    fs::create_directory(user(".jcf"));
    fs::create_symlink("g/", user("ln.jcf"));
    // A listing of everything under user, taken before any attempt, to check afterwards that
    // nothing was made.
    const std::set<fs::path> files = files_below(user(""));
    const struct {
        std::string typed;  // below user/
        std::string refused;
    } cases[] = {
        {"x.jcf/", user("x.jcf/").string() + " ends in /, which names a folder"},
        {"y/", user("y/").string() + " ends in /, which names a folder"},
        {".jcf/", user(".jcf/").string() + " ends in /, which names a folder"},
        {"x.jcf/.", user("x.jcf/.").string() + " ends in /., which names a folder"},
        {"x.jcf/..", user("x.jcf/..").string() + " ends in /.., which names a folder"},
        {"ln.jcf", user("ln.jcf").string() + " is a link to " + user("g/").string() +
                       ", which ends in / and so names a folder"},
    };
    // Each name is tried with Save and with Export, and both must give the same refusal.
    for (const auto& c : cases)
        for (const bool exported : {false, true}) {
            const std::string where = c.typed + (exported ? ", Export" : ", Save");
            prompts.questions.clear();
            prompts.messages.clear();
            prompts.files = {user(c.typed).string()};
            if (exported)
                d().export_network();
            else
                d().save_design();
            EXPECT_TRUE(prompts.questions.empty()) << where;
            ASSERT_EQ(prompts.messages.size(), 1u) << where;
            // The refusal names the path as typed, or the link and its target, and goes on to say
            // that a save writes a file.
            EXPECT_NE(prompts.messages[0].find(c.refused + "; a save writes a file"),
                      std::string::npos)
                << where << ": " << prompts.messages[0];
            // Nothing made, not even a folder.
            EXPECT_EQ(files_below(user("")), files) << where;
        }
}

}  // namespace
}  // namespace trallis::test
