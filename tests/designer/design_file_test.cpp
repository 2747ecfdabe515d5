// Design files: the layout, a design saved and opened back byte-identical,
// malformed files refused with the tables unchanged, and the unsaved-change
// question on closing.
#include "designer_fixture.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "designer/design_export.h"
#include "platform/file_set.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "store/load_save.h"
#include "support/write_faults.h"

namespace trallis::test {
namespace {

class DesignFileTest : public DesignerTest {
protected:
    std::string path(const std::string& name) { return (program.folder() / "user" / name).string(); }
    void small_design() {
        place("J2350", 100, 100);
        place("EX3200-24P", 300, 100);
        place("M10i", 200, 250);  // no modules: no interfaces
        prompts.addresses = {{{-1, "10.0.0.1", "255.255.255.0"}}};
        (void)d().press(MouseButton::right, 110, 110);
        d().configure_device();
        cable("Fast Ethernet", {110, 110}, {310, 110});
        d().click_description();
        d().set_description("Two lines\r\n<connectors>");
    }
    // Every row of the three design tables.
    std::string table_rows() {
        std::string rows;
        for (const char* table : {"hostnames", "IP_Info", "switch_macaddr"})
            for (const DbRow& r : db().query(std::string("SELECT * FROM ") + table + " ORDER BY rowid"))
                for (std::size_t c = 0; c < r.values.size(); ++c) rows += r.text(c) + "|";
        return rows;
    }
    std::string save_as(const std::string& name) {
        prompts.files.push_back(path(name));
        d().save_design();
        return read_text(path(name.find('.') == std::string::npos ? name + ".dgm" : name));
    }
};

TEST_F(DesignFileTest, LayoutOfASavedDesign) {
    place("PC", 100, 100);
    cable("Ethernet", {110, 110}, {110, 110});  // nowhere to go: given up by saving
    const std::string text = save_as("one");
    const std::string expected =
        "<PC>\r\n[PC1]\r\n 100\r\n 100\r\n"
        "Ethernet0\r\nUA\r\nUA\r\nFalse\r\nUA\r\nUA\r\n0\r\nEthernet\r\n0\r\n0\r\n1\r\n"
        "<deviceindex>\r\n 0\r\n 0\r\n 1\r\n"
        "<description>\r\nPlease enter the description of the network here\r\n"
        "<connectors>\r\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(d().cable_count(), 0);
}

TEST_F(DesignFileTest, SavedDesignOpensBackByteIdentical) {
    small_design();
    const std::string first = save_as("net.dgm");
    EXPECT_NE(first.find("[R2]\r\n 200\r\n 250\r\n<deviceindex>"), std::string::npos);
    EXPECT_NE(first.find("Two lines\r\n <connectors>\r\n<connectors>\r\n 110\r\n 310\r\n"),
              std::string::npos);
    designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
    prompts.files.push_back(path("net.dgm"));
    d().open_design();
    EXPECT_TRUE(d().network_designed());
    EXPECT_EQ(d().canvas().devices.size(), 3u);
    EXPECT_EQ(d().cable_count(), 1);
    EXPECT_EQ(d().canvas().lines[0].width, 1);  // files keep no widths
    EXPECT_EQ(d().description(), "Two lines\r\n<connectors>");
    EXPECT_EQ(count("SELECT COUNT(*) FROM switch_macaddr WHERE dev_name = 'SW1'"), 1);
    EXPECT_TRUE(d().close(false));  // just opened: nothing to save
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(save_as("again.dgm"), first);

    // Both forms of the placeholder, and none at all, read as no description.
    for (const std::string& description : std::vector<std::string>
         {"\r\nPlease enter the Description of the Network here\r\n",
          "Please enter the description of the network here\r\n", std::string()}) {
        ASSERT_TRUE(write_text(path("p.dgm"), "<PC>\r\n[PC1]\r\n 1\r\n 1\r\n<deviceindex>\r\n 0\r\n 0\r\n 1\r\n"
                                                  "<description>\r\n" +
                                                  description + "<connectors>\r\n"));
        prompts.files.push_back(path("p.dgm"));
        d().open_design();
        EXPECT_EQ(d().description(), kDescriptionPlaceholder) << description;
        EXPECT_FALSE(d().description_edited()) << description;
    }
}

TEST_F(DesignFileTest, EveryKindOfInterfaceOpensBack) {
    place("PC", 100, 100);
    // Modules chosen from the lists and typed as their codes.
    place("J2350", 200, 100, "", {"2-port T1 PIM", "1-t3", "2-e1"});
    place("M10i", 300, 100, "",
          {"2-port Sonet PIC", "", "", "", "4-fe", "", "", "1-port Gigabit Ethernet PIC"});
    place("M7i", 400, 100, "", {"", "", "4-port FE PIC", "2-se"});
    place("EX2200-24P-4G", 100, 300);
    place("EX8200-48F", 300, 300);
    prompts.addresses = {{{4, "10.9.9.9", "255.255.255.252"}}};
    (void)d().press(MouseButton::right, 110, 310);
    d().configure_device();  // a switch port may be given an address
    cable("Ethernet", {110, 110}, {110, 310});
    const std::string saved = save_as("kinds.dgm");
    ASSERT_NE(saved.find("e1-3/0/1\r\n"), std::string::npos);
    ASSERT_NE(saved.find("t3-2/0/0\r\n"), std::string::npos);
    ASSERT_NE(saved.find("fe-1/0/3\r\n"), std::string::npos);
    ASSERT_NE(saved.find("se-0/3/1\r\n"), std::string::npos);
    designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
    prompts.files.push_back(path("kinds.dgm"));
    d().open_design();
    EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();
    EXPECT_EQ(save_as("kinds2.dgm"), saved);
}

// `text` with its first `from` replaced by `to`.
std::string edited(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

using Ports = std::vector<std::pair<std::string, std::string>>;  // names and categories

// A design of the one router R1 of `model`: its built-in ports and then
// `modules`, ports of its slots, none cabled.
// Ports `stem`0 to `stem`N-1 of `category`.
Ports numbered(const std::string& stem, int count, const std::string& category) {
    Ports ports;
    for (int k = 0; k < count; ++k) ports.emplace_back(stem + std::to_string(k), category);
    return ports;
}

std::string one_router(const std::string& model, const Ports& modules) {
    Ports ports;
    if (model.starts_with("J")) ports = numbered("ge-0/0/", 4, "Ethernet");
    if (model == "M7i") ports = numbered("fe-1/3/", 2, "Ethernet");
    ports.insert(ports.end(), modules.begin(), modules.end());
    std::string text = "<" + model + ">\r\n[R1]\r\n 1\r\n 1\r\n";
    int srno = 0;
    for (const auto& [name, category] : ports)
        text += name + "\r\nUA\r\nUA\r\nFalse\r\nUA\r\nUA\r\n0\r\n" + category + "\r\n0\r\n0\r\n" +
                std::to_string(++srno) + "\r\n";
    return text + "<deviceindex>\r\n 1\r\n 0\r\n 0\r\n<description>\r\n\r\n<connectors>\r\n";
}

TEST_F(DesignFileTest, MalformedFilesChangeNothing) {
    small_design();
    const std::string good = save_as("good.dgm");
    // A PC's interface record and the three sections of a design with one PC.
    auto pc_port = [](const std::string& name) {
        return name + "\r\nUA\r\nUA\r\nFalse\r\nUA\r\nUA\r\n0\r\nEthernet\r\n0\r\n0\r\n1\r\n";
    };
    const std::string pc = "<PC>\r\n[PC1]\r\n 1\r\n 1\r\n";
    const std::string sections = "<deviceindex>\r\n 0\r\n 0\r\n 1\r\n<description>\r\n\r\n<connectors>\r\n";
    // An interface record on cable 1, and the line that draws that cable.
    auto cabled = [](const std::string& name, const std::string& far_host,
                     const std::string& far_if) {
        return name + "\r\nUA\r\nUA\r\nTrue\r\n" + far_host + "\r\n" + far_if +
               "\r\n1\r\nEthernet\r\n0\r\n0\r\n1\r\n";
    };
    const std::string cable_line = " 1\r\n 2\r\n 3\r\n 4\r\n 0\r\n";
    auto router = [](const Ports& modules) { return one_router("J2350", modules); };
    const std::string r1_port1 = "ge-0/0/1\r\nUA\r\nUA\r\nFalse\r\nUA\r\nUA\r\n0\r\nEthernet";
    const std::string sw1_port3 = "ge-0/0/3\r\nNA\r\nNA\r\nFalse\r\nUA\r\nUA\r\n0\r\nEthernet";
    struct Case {
        std::string name;
        std::string content;
        std::string reason;
    };
    std::vector<Case> cases = {
        {"unknown model", "<J9999>\r\n[R1]\r\n 1\r\n 1\r\n" + sections,
         "line 1: unknown model J9999"},
        {"position not a number", "<PC>\r\n[PC1]\r\n x\r\n 1\r\n",
         "line 3: not a number: x position"},
        {"short interface record", pc + "Ethernet0\r\nUA\r\n",
         "line 5: incomplete interface record"},
        {"bad connected", pc + edited(pc_port("Ethernet0"), "False", "Yes") + sections,
         "line 8: connected is neither True nor False"},
        {"interface before device", "Ethernet0\r\n", "line 1: an interface before any device"},
        {"duplicate host", pc + "[pc1]\r\n 2\r\n 2\r\n" + sections, "line 5: host name pc1 twice"},
        {"bad host name", "<PC>\r\n[P-C]\r\n 1\r\n 1\r\n" + sections,
         "line 2: host name P-C is not valid"},
        {"cable without rows", pc + sections + " 1\r\n 2\r\n 3\r\n 4\r\n 0\r\n",
         "line 12: the file draws 1 cables, the interfaces name 0"},
        {"incomplete cable", pc + sections + " 1\r\n 2\r\n", "line 14: missing cable value"},
        {"counter not a number", "<deviceindex>\r\n 0\r\n a\r\n 0\r\n",
         "line 3: not a number: counter"},
        // Empty and cut files: every section marker stands in a design file,
        // and a design holds a device.
        {"empty file", "", "the file is empty: it holds no design"},
        {"cut after the first device", good.substr(0, good.find("<EX3200-24P>")),
         "line 49: the file ends before <deviceindex>"},
        {"cut before the counters", good.substr(0, good.find("<deviceindex>")),
         "line 233: the file ends before <deviceindex>"},
        {"cut before the description", good.substr(0, good.find("<description>")),
         "line 237: the file ends before <description>"},
        {"cut before the cables", good.substr(0, good.rfind("<connectors>")),
         "line 240: the file ends before <connectors>"},
        {"cut after the cable marker", good.substr(0, good.rfind("<connectors>") + 14),
         "line 11: the interfaces name 1 cables, the file draws 0"},
        {"no section markers", pc + pc_port("Ethernet0"),
         "line 16: the file ends before <deviceindex>"},
        {"markers out of order", pc + "<description>\r\n<deviceindex>\r\n",
         "line 5: <deviceindex> expected"},
        {"no device", sections, "line 1: the design holds no device"},
        // What the dialogs refuse.
        {"invalid address", edited(good, "10.0.0.1", "999.1.1.1"), "line 6: Invalid IP address"},
        {"address hello", edited(good, "10.0.0.1", "hello"), "line 6: wrong IP address format"},
        {"invalid mask", edited(good, "255.255.255.0", "255.255.255.300"),
         "line 7: Invalid Subnet mask address"},
        {"mask hello", edited(good, "255.255.255.0", "hello"),
         "line 7: wrong subnet mask address format"},
        {"address without mask", edited(good, "255.255.255.0", "UA"),
         "line 7: an address without a mask"},
        {"duplicate address",
         edited(good, r1_port1, edited(r1_port1, "UA\r\nUA", "10.0.0.1\r\n255.0.0.0")),
         "line 17: This IP address is already assigned"},
        {"cable from a device to itself",
         "<J2350>\r\n[R1]\r\n 1\r\n 1\r\n" + cabled("ge-0/0/0", "R1", "ge-0/0/1") +
             cabled("ge-0/0/1", "R1", "ge-0/0/0") + sections + cable_line,
         "line 20: cable 1 joins R1 to itself"},
        {"cable end naming its own device",
         pc + cabled("Ethernet0", "PC1", "Ethernet0") + "[PC2]\r\n 100\r\n 1\r\n" +
             cabled("Ethernet0", "PC1", "Ethernet0") + sections + cable_line,
         "line 9: cable 1 joins PC1 to itself"},
        {"cable between media", edited(good, "1\r\nEthernet", "1\r\nSerial"),
         "line 60: cable 1 joins interfaces of two media, Serial and Ethernet"},
        {"free interface naming a far end",
         edited(good, r1_port1, edited(r1_port1, "False\r\nUA\r\nUA", "False\r\nSW1\r\nge-0/0/5")),
         "line 20: interface ge-0/0/1 of R1 has no cable but names a far end"},
        {"unknown media kind",
         edited(good, r1_port1, edited(r1_port1, "0\r\nEthernet", "0\r\nToken")),
         "line 23: interface ge-0/0/1 is of the category Ethernet"},
        {"switch with a T1 port",
         edited(good, sw1_port3, edited(edited(sw1_port3, "ge", "t1"), "Ethernet", "T1")),
         "line 86: not an interface of the model EX3200-24P"},
        {"PC with two interfaces", pc + pc_port("Ethernet0") + pc_port("Ethernet1") + sections,
         "line 16: not an interface of the model PC"},
        {"position right of the canvas", edited(good, "[R1]\r\n 100", "[R1]\r\n 565"),
         "line 3: the icon of R1 does not lie whole on the design area"},
        {"position above the canvas", edited(good, "[R1]\r\n 100\r\n 100", "[R1]\r\n 100\r\n-125"),
         "line 4: the icon of R1 does not lie whole on the design area"},
        // Where the window never puts anything: icons, cable ends and labels
        // off the design area, interfaces numbered below 1.
        {"icon in the bottom right corner",
         edited(good, "[R1]\r\n 100\r\n 100", "[R1]\r\n 540\r\n 420"),
         "line 3: the icon of R1 does not lie whole on the design area"},
        {"icon over the bottom edge", edited(good, "[R1]\r\n 100\r\n 100", "[R1]\r\n 100\r\n 396"),
         "line 4: the icon of R1 does not lie whole on the design area"},
        {"cable end far right", edited(good, "<connectors>\r\n 110", "<connectors>\r\n 900000000"),
         "line 241: a cable end lies outside the design area"},
        {"cable end above",
         edited(good, "<connectors>\r\n 110\r\n 310\r\n 110",
                "<connectors>\r\n 110\r\n 310\r\n-50"),
         "line 243: a cable end lies outside the design area"},
        {"label left of the canvas",
         pc + edited(pc_port("Ethernet0"), "Ethernet\r\n0\r\n0", "Ethernet\r\n-40\r\n0") + sections,
         "line 13: a label outside the design area"},
        {"label below the canvas",
         pc + edited(pc_port("Ethernet0"), "Ethernet\r\n0\r\n0", "Ethernet\r\n10\r\n900000000") +
             sections,
         "line 14: a label outside the design area"},
        {"negative sequence number",
         pc + edited(pc_port("Ethernet0"), "0\r\n0\r\n1\r\n", "0\r\n0\r\n-3\r\n") + sections,
         "line 15: a sequence number below 1"},
        {"number too large", edited(good, "[R1]\r\n 100", "[R1]\r\n 99999999999999999999999"),
         "line 3: out of range: x position"},
        {"counter too large", edited(good, "<deviceindex>\r\n 2", "<deviceindex>\r\n 40000"),
         "line 234: out of range: counter"},
        {"counter past the numbering",
         edited(good, "<deviceindex>\r\n 2", "<deviceindex>\r\n 32768"),
         "line 234: out of range: counter"},
        // Bytes that no simulator file takes, and a mark that belongs before
        // the first line only.
        {"NUL byte in the description", edited(good, "Two lines", std::string("Two\0lines", 9)),
         "line 238: a NUL byte"},
        {"byte-order mark inside", edited(good, "[R2]", "\xEF\xBB\xBF[R2]"),
         "line 230: a byte-order mark inside the file"},
        // What the window never makes: icons over each other, cables from
        // nowhere, devices without their own ports, numbers twice, cables
        // without labels, more devices than the area holds.
        {"two devices on one spot", edited(good, "[R2]\r\n 200\r\n 250", "[R2]\r\n 100\r\n 100"),
         "line 231: the icon of R2 lies over that of R1"},
        {"devices nearer than an icon", edited(good, "[R2]\r\n 200\r\n 250", "[R2]\r\n 129\r\n 71"),
         "line 231: the icon of R2 lies over that of R1"},
        {"cable end on no device",
         edited(good, "<connectors>\r\n 110\r\n 310\r\n 110",
                "<connectors>\r\n 250\r\n 310\r\n 110"),
         "line 241: an end of cable 1 lies on neither R1 nor SW1"},
        {"far cable end on no device",
         edited(good, "<connectors>\r\n 110\r\n 310\r\n 110\r\n 110",
                "<connectors>\r\n 110\r\n 310\r\n 110\r\n 300"),
         "line 242: an end of cable 1 lies on neither R1 nor SW1"},
        {"router without its built-in ports", "<J2320>\r\n[R1]\r\n 1\r\n 1\r\n" + sections,
         "line 2: R1 lacks its built-in port ge-0/0/0"},
        {"sequence number twice",
         edited(good, r1_port1 + "\r\n0\r\n0\r\n2\r\n", r1_port1 + "\r\n0\r\n0\r\n1\r\n"),
         "line 26: sequence number 1 of R1 twice"},
        {"cabled interface without a label",
         pc + cabled("Ethernet0", "PC2", "Ethernet0") + "[PC2]\r\n 100\r\n 1\r\n" +
             cabled("Ethernet0", "PC1", "Ethernet0") + sections + cable_line,
         "line 13: a cabled interface without its label"},
        {"more devices than the area holds",
         [] {
             std::string many = "<PC>\r\n";
             for (int k = 1; k <= 253; ++k) many += "[PC" + std::to_string(k) + "]\r\n 1\r\n 1\r\n";
             return many;
         }(),
         "line 758: more than 252 devices, more than the design area holds"},
        // Ports that no module of their slot has, judged against the
        // modules that the model's slot dialog offers: a port past a
        // module's last, two kinds of module in one slot (at one port number
        // too), a module without its port 0 or short of a port, a module
        // that the model or the slot does not take. Per family: the J-series
        // PIMs (three slots taken of the J4350's six), the M7i's PICs beside
        // its built-in ports, the PICs in the M10i's two FPCs.
        {"port past its module",
         router({{"e1-3/0/0", "E1"}, {"e1-3/0/1", "E1"}, {"e1-3/0/63", "E1"}}),
         "line 71: interface e1-3/0/63 of R1 is no port of the module in slot 3/0, which has "
         "2 E1 ports"},
        {"third port of a T1 PIM", router(numbered("t1-1/0/", 3, "T1")),
         "line 71: interface t1-1/0/2 of R1 is no port of the module in slot 1/0, which has "
         "2 T1 ports"},
        {"second port of a T3 PIM", router(numbered("t3-1/0/", 2, "T3")),
         "line 60: interface t3-1/0/1 of R1 is no port of the module in slot 1/0, which has "
         "1 T3 port"},
        {"two modules in one slot", router({{"e1-3/0/0", "E1"}, {"t1-3/0/1", "T1"}}),
         "line 60: interface t1-3/0/1 of R1 is no port of the module in slot 3/0, which has "
         "2 E1 ports"},
        {"two module types at one port", router({{"e1-3/0/0", "E1"}, {"t1-3/0/0", "T1"}}),
         "line 60: interface t1-3/0/0 of R1 is no port of the module in slot 3/0, which has "
         "2 E1 ports"},
        {"module without its first port", router({{"se-2/0/1", "Serial"}}),
         "line 49: interface se-2/0/1 of R1 is no port of a module: slot 2/0 has no port 0"},
        {"module short of a port", router({{"se-2/0/0", "Serial"}}),
         "line 49: R1 lacks port se-2/0/1 of the module in slot 2/0, which has 2 Serial ports"},
        {"Sonet port on a J-series router", router({{"so-1/0/0", "Sonet"}}),
         "line 49: not an interface of the model J2350"},
        {"PIM in a slot the dialog does not offer",
         one_router("J4350", numbered("t1-4/0/", 2, "T1")),
         "line 49: not an interface of the model J4350"},
        {"PIM on an M7i", one_router("M7i", numbered("t1-0/0/", 2, "T1")),
         "line 27: not an interface of the model M7i"},
        {"third port of a Sonet PIC", one_router("M7i", numbered("so-0/1/", 3, "Sonet")),
         "line 49: interface so-0/1/2 of R1 is no port of the module in slot 0/1, which has "
         "2 Sonet ports"},
        {"PIC in a slot the M7i lacks", one_router("M7i", numbered("se-0/4/", 2, "Serial")),
         "line 27: not an interface of the model M7i"},
        {"fifth port of an FE PIC", one_router("M10i", numbered("fe-1/3/", 5, "Ethernet")),
         "line 49: interface fe-1/3/4 of R1 is no port of the module in slot 1/3, which has "
         "4 Ethernet ports"},
        {"PIM on an M10i", one_router("M10i", numbered("e1-0/0/", 2, "E1")),
         "line 5: not an interface of the model M10i"},
        {"PIC in an FPC the M10i lacks", one_router("M10i", {{"ge-2/0/0", "Ethernet"}}),
         "line 5: not an interface of the model M10i"},
        {"uplink port on a switch without uplinks",
         edited(good, sw1_port3, edited(sw1_port3, "ge-0/0/3", "ge-0/1/0")),
         "line 86: not an interface of the model EX3200-24P"},
        // Values that would hold the window up: a description past its
        // bound, a name that no message could show whole.
        {"description too long",
         pc + pc_port("Ethernet0") + "<deviceindex>\r\n 0\r\n 0\r\n 1\r\n<description>\r\n" +
             std::string(32 * 1024, 'x') + "\r\n" + std::string(32 * 1024, 'y') +
             "\r\n<connectors>\r\n",
         "line 22: the description is longer than 65536 bytes"},
        {"model name of a megabyte",
         "<" + std::string(1 << 20, 'J') + ">\r\n[R1]\r\n 1\r\n 1\r\n" + sections,
         "line 1: unknown model " + std::string(40, 'J') + "..."},
    };
    // Interface names that no model gives: blanks, quotes, block words,
    // bytes that are no text, a slot or a port that no module has.
    for (const std::string name : {"ge-0/0/ 1", "ge-0/0/\"1", "Begin", "End", "ge-0/0/\x01",
                                   "ge-0/0/\xe9", "ge-0/0/01", "se-4/0/0", "t1-1/0/64", "xx-1/0/0"})
        cases.push_back({"interface " + name, edited(good, r1_port1, edited(r1_port1, "ge-0/0/1", name)),
                         "line 16: not an interface of the model J2350"});
    const auto before = d().current_design();
    const std::string tables_before = table_rows();
    for (const Case& c : cases) {
        prompts.messages.clear();
        ASSERT_TRUE(write_text(path("bad.dgm"), c.content));
        prompts.files.push_back(path("bad.dgm"));
        d().open_design();
        ASSERT_EQ(prompts.messages.size(), 1u) << c.name;
        EXPECT_EQ(prompts.messages[0], "The design file bad.dgm cannot be opened: " + c.reason)
            << c.name;
        EXPECT_EQ(design_file_lines(d().current_design()), design_file_lines(before)) << c.name;
        EXPECT_EQ(table_rows(), tables_before) << c.name;
    }
    EXPECT_EQ(d().design_path(), path("good.dgm"));
}

// A hand-made design opens when each of its slots holds a module that the
// model's slot dialog offers there, with every port of it: per family of
// routers.
TEST_F(DesignFileTest, HandMadeModulesOpen) {
    Ports j4350 = numbered("fe-2/0/", 2, "Ethernet");
    j4350.emplace_back("t3-3/0/0", "T3");
    Ports m10i = numbered("fe-1/3/", 4, "Ethernet");
    m10i.emplace_back("ge-0/0/0", "Ethernet");
    const std::pair<std::string, Ports> designs[] = {
        {"J2350", numbered("t1-1/0/", 2, "T1")},
        {"J4350", j4350},
        {"M7i", numbered("so-0/3/", 2, "Sonet")},
        {"M10i", m10i},
    };
    for (const auto& [model, modules] : designs) {
        ASSERT_TRUE(write_text(path("modules.dgm"), one_router(model, modules)));
        prompts.messages.clear();
        EXPECT_TRUE(d().open_design_file(path("modules.dgm"))) << model;
        EXPECT_TRUE(prompts.messages.empty()) << prompts.messages.front();
        const std::vector<std::string> names = interfaces("R1");
        for (const auto& [name, category] : modules)
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

// A byte-order mark that an editor put before the first line is no part of
// it; a folder given as the design is refused as a folder.
TEST_F(DesignFileTest, AMarkedFileOpensAndAFolderIsNamedAsOne) {
    small_design();
    const std::string good = save_as("good.dgm");
    ASSERT_TRUE(write_text(path("marked.dgm"), "\xEF\xBB\xBF" + good));
    designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
    EXPECT_TRUE(d().open_design_file(path("marked.dgm")));
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(d().canvas().devices.size(), 3u);
    EXPECT_EQ(save_as("again.dgm"), good);
    // What the path names, when it names no file.
    const std::string fifo = path("pipe.dgm");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::filesystem::path, std::string> others[] = {
        {program.folder() / "user", "user cannot be opened: it is a folder"},
        {fifo, "pipe.dgm cannot be opened: it is not a file but a FIFO"},
        {"/dev/zero", "zero cannot be opened: it is not a file but a character device"},
        {path("none.dgm"), "none.dgm cannot be opened: the file does not exist"},
        // The system's own words where it cannot say what the name is.
        {path("loop.dgm"), "loop.dgm cannot be opened: it cannot be read: " +
                               std::generic_category().message(ELOOP)},
        {path(std::string(300, 'n') + ".dgm"),
         std::string(300, 'n') + ".dgm cannot be opened: it cannot be read: " +
             std::generic_category().message(ENAMETOOLONG)},
        // Nothing in it, or lines not ended as a design file's are.
        {path("blank.dgm"), "blank.dgm cannot be opened: the file holds only empty lines: it "
                            "holds no design"},
        {path("old-mac.dgm"), "old-mac.dgm cannot be opened: its lines end in CR alone; a design "
                              "file's lines end in CR LF"},
        {path("huge.dgm"), "huge.dgm cannot be opened: it is larger than any design makes (" +
                               std::to_string(designer::largest_design_file() / (1024 * 1024)) +
                               " MiB at most)"},
        {path("tall.dgm"), "tall.dgm cannot be opened: it holds more lines than any design makes (" +
                               std::to_string(designer::most_design_lines()) + " at most)"},
    };
    std::filesystem::create_symlink("loop.dgm", path("loop.dgm"));
    ASSERT_TRUE(write_text(path("blank.dgm"), "\r\n\r\n\r\n"));
    ASSERT_TRUE(write_text(path("old-mac.dgm"), replace_all(good, "\r\n", "\r")));
    ASSERT_TRUE(write_text(path("huge.dgm"), std::string(designer::largest_design_file() + 1, ' ')));
    ASSERT_TRUE(write_text(path("tall.dgm"), std::string(designer::most_design_lines(), '\n')));
    for (const auto& [file, said] : others) {
        EXPECT_FALSE(d().open_design_file(file));
        EXPECT_EQ(prompts.messages.back(), "The design file " + said);
        EXPECT_EQ(d().canvas().devices.size(), 3u);
    }
}

// Where the numbering of a kind of device ends, a drop of that kind is
// refused: the window never saves a number that its files do not take.
TEST_F(DesignFileTest, TheNumberingStopsWhereAFileDoes) {
    small_design();
    const std::string full = edited(save_as("good.dgm"), "<deviceindex>\r\n 2\r\n 1\r\n 0",
                                    "<deviceindex>\r\n 32767\r\n 1\r\n 32766");
    ASSERT_TRUE(write_text(path("full.dgm"), full));
    ASSERT_TRUE(d().open_design_file(path("full.dgm")));
    place("J2320", 400, 300);
    EXPECT_EQ(prompts.messages.back(),
              "No more routers can be named in this design: the numbering stops at 32767");
    EXPECT_EQ(d().canvas().devices.size(), 3u);
    place("PC", 400, 300);  // the last PC number
    ASSERT_EQ(d().canvas().devices.size(), 4u);
    EXPECT_EQ(d().canvas().devices.back().host, "PC32767");
    const std::string saved = save_as("full2.dgm");
    designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
    prompts.messages.clear();
    ASSERT_TRUE(d().open_design_file(path("full2.dgm"))) << prompts.messages.front();
    EXPECT_EQ(save_as("full3.dgm"), saved);
}

// A device whose icon lies on the design area but whose name reaches below
// it, as earlier versions placed it, comes in as a drop there would, with
// its cable end; one that would come too near another stays.
TEST_F(DesignFileTest, ADeviceWhoseNameReachesBeyondTheAreaIsPulledIn) {
    small_design();
    const std::string good = save_as("good.dgm");
    const std::string low =
        edited(edited(good, "[R1]\r\n 100\r\n 100", "[R1]\r\n 100\r\n 395"),
               "<connectors>\r\n 110\r\n 310\r\n 110", "<connectors>\r\n 110\r\n 310\r\n 405");
    ASSERT_TRUE(write_text(path("low.dgm"), low));
    designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
    ASSERT_TRUE(d().open_design_file(path("low.dgm")));
    EXPECT_EQ(d().canvas().devices[0].y, kCanvasHeight - kIconSize - kTextHeight);
    EXPECT_EQ(count("SELECT ypos FROM hostnames WHERE hostname = 'R1'"), 379);
    EXPECT_EQ(d().canvas().lines[0].y1, 389);
    EXPECT_EQ(d().canvas().lines[0].y2, 110);
    // R2 stands at (200, 250): R1 pulled up beside it would come too near.
    ASSERT_TRUE(write_text(path("near.dgm"),
                           edited(edited(low, "[R1]\r\n 100\r\n 395", "[R1]\r\n 210\r\n 395"),
                                  "<connectors>\r\n 110", "<connectors>\r\n 220")));
    ASSERT_TRUE(
        write_text(path("near.dgm"), edited(read_text(path("near.dgm")), "[R2]\r\n 200\r\n 250",
                                            "[R2]\r\n 200\r\n 350")));
    ASSERT_TRUE(d().open_design_file(path("near.dgm")));
    EXPECT_EQ(d().canvas().devices[0].y, 395);
}

// A cable end on the edge of an icon, as a file may hold it, lies on that
// device for the reader, a move and the pull-in at Open alike: it moves with
// its device, and what is saved then opens again. Each edge and corner of
// PC1 at (100, 100), or of PC1 at (100, 394) whose name runs below the area
// (its lowest place whose bottom edge lies on the area), the other end in
// PC2 at (300, 100).
TEST_F(DesignFileTest, ACableEndOnAnIconsEdgeGoesWithItsDevice) {
    auto design = [](int pc1_y, int x1, int y1) {
        auto port = [](const std::string& far) {
            return "Ethernet0\r\nUA\r\nUA\r\nTrue\r\n" + far +
                   "\r\nEthernet0\r\n1\r\nEthernet\r\n200\r\n200\r\n1\r\n";
        };
        return "<PC>\r\n[PC1]\r\n 100\r\n " + std::to_string(pc1_y) + "\r\n" + port("PC2") +
               "[PC2]\r\n 300\r\n 100\r\n" + port("PC1") +
               "<deviceindex>\r\n 0\r\n 0\r\n 2\r\n<description>\r\n\r\n<connectors>\r\n " +
               std::to_string(x1) + "\r\n 315\r\n " + std::to_string(y1) + "\r\n 115\r\n 0\r\n";
    };
    const std::pair<int, int> edges[] = {{0, 15}, {30, 15}, {15, 0},  {15, 30},
                                         {0, 0},  {30, 0},  {0, 30}, {30, 30}};
    for (const auto& [dx, dy] : edges) {
        SCOPED_TRACE("end at " + std::to_string(dx) + "," + std::to_string(dy) + " of PC1");
        prompts.messages.clear();
        // Opened, moved, saved and opened again.
        ASSERT_TRUE(write_text(path("edge.dgm"), design(100, 100 + dx, 100 + dy)));
        designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
        ASSERT_TRUE(d().open_design_file(path("edge.dgm"))) << prompts.messages.front();
        (void)d().press(MouseButton::left, 115, 115);
        ASSERT_TRUE(d().mouse_move(true, 116, 116));
        d().drop("", 150, 250);
        ASSERT_EQ(d().canvas().devices[0].x, 150);
        EXPECT_EQ(d().canvas().lines[0].x1, 150 + dx);
        EXPECT_EQ(d().canvas().lines[0].y1, 250 + dy);
        // PC1's label went with it.
        const CanvasLabel& label = d().canvas().labels.at(0);
        EXPECT_LT(std::hypot(label.x - 165, label.y - 265), std::hypot(label.x - 315, label.y - 115));
        (void)save_as("moved.dgm");
        ASSERT_TRUE(d().open_design_file(path("moved.dgm"))) << prompts.messages.front();
        // Pulled in at Open: PC1 comes up so that its name fits, its end with it.
        ASSERT_TRUE(write_text(path("low.dgm"), design(394, 100 + dx, 394 + dy)));
        ASSERT_TRUE(d().open_design_file(path("low.dgm"))) << prompts.messages.front();
        ASSERT_EQ(d().canvas().devices[0].y, 379);
        EXPECT_EQ(d().canvas().lines[0].y1, 379 + dy);
        (void)save_as("pulled.dgm");
        ASSERT_TRUE(d().open_design_file(path("pulled.dgm"))) << prompts.messages.front();
        EXPECT_EQ(d().canvas().lines[0].x1, 100 + dx);
    }
}

// A label that found no clear place was once left centred on its cable's
// end, and saved so, reaching beyond the area where the end lies near its
// edge: such a file opens, and its label is placed on the area anew. A
// label centred off the area is refused as before.
TEST_F(DesignFileTest, ALabelCentredOnAnEndAtTheEdgeOpens) {
    auto design = [](int label_x, int label_y) {
        auto port = [](const std::string& far, int x, int y) {
            return "Ethernet0\r\nUA\r\nUA\r\nTrue\r\n" + far + "\r\nEthernet0\r\n1\r\nEthernet\r\n" +
                   std::to_string(x) + "\r\n" + std::to_string(y) + "\r\n1\r\n";
        };
        return "<PC>\r\n[PC1]\r\n 0\r\n 0\r\n" + port("PC2", label_x, label_y) +
               "[PC2]\r\n 300\r\n 100\r\n" + port("PC1", 250, 120) +
               "<deviceindex>\r\n 0\r\n 0\r\n 2\r\n<description>\r\n\r\n<connectors>\r\n 0\r\n "
               "315\r\n 0\r\n 115\r\n 0\r\n";
    };
    // The end at (0, 0), PC1's top left corner: the text's centre there.
    const int half = text_width("Ethernet0") / 2;
    ASSERT_TRUE(write_text(path("edge.dgm"), design(-half - 1, -kTextHeight / 2 - 1)));
    ASSERT_TRUE(d().open_design_file(path("edge.dgm"))) << prompts.messages.front();
    for (const CanvasLabel& label : d().canvas().labels) {
        EXPECT_GE(label.x, 1);
        EXPECT_GE(label.y, 0);
    }
    (void)save_as("saved.dgm");
    ASSERT_TRUE(d().open_design_file(path("saved.dgm"))) << prompts.messages.front();
    const std::string before = table_rows();
    for (const auto& [x, y, line] : {std::tuple{-half - 3, 10, 13}, std::tuple{10, -kTextHeight, 14},
                                     std::tuple{kCanvasWidth - half + 1, 10, 13}}) {
        prompts.messages.clear();
        ASSERT_TRUE(write_text(path("off.dgm"), design(x, y)));
        EXPECT_FALSE(d().open_design_file(path("off.dgm")));
        ASSERT_FALSE(prompts.messages.empty());
        EXPECT_NE(prompts.messages.front().find("line " + std::to_string(line) +
                                                ": a label outside the design area"),
                  std::string::npos)
            << prompts.messages.front();
        EXPECT_EQ(table_rows(), before);
    }
}

// Names cut to fit beside their neighbours do not read as one where their
// rooms hold what tells them apart, in the window and in the export's
// picture: PCs a file holds an icon apart, routers the window placed as
// near as it lets them stand, names alike but for a letter.
TEST_F(DesignFileTest, CutNamesNeverReadAsOne) {
    KeptPicture picture;
    // Devices in a row `spacing` apart, named by `names`.
    auto row = [](const std::vector<std::string>& names, int spacing) {
        std::string text = "<PC>\r\n";
        for (std::size_t i = 0; i < names.size(); ++i)
            text += "[" + names[i] + "]\r\n " + std::to_string(10 + spacing * int(i)) +
                    "\r\n 100\r\nEthernet0\r\nUA\r\nUA\r\nFalse\r\nUA\r\nUA\r\n0\r\nEthernet\r\n0\r\n0\r\n1\r\n";
        return text + "<deviceindex>\r\n 0\r\n 0\r\n 0\r\n<description>\r\n\r\n<connectors>\r\n";
    };
    auto numbered = [](const std::string& stem, int from, int to) {
        std::vector<std::string> names;
        for (int k = from; k <= to; ++k) names.push_back(stem + std::to_string(k));
        return names;
    };
    const std::pair<std::string, std::string> rows[] = {
        {"PC1 to PC16 an icon apart", row(numbered("PC", 1, 16), 30)},
        {"Router1 to Router12 at the window's spacing", row(numbered("Router", 1, 12), 40)},
        {"CoreA1 to CoreE1", row({"CoreA1", "CoreB1", "CoreC1", "CoreD1", "CoreE1"}, 30)},
    };
    for (const auto& [name, bytes] : rows) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(write_text(path("names.dgm"), bytes));
        designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
        d().set_picture_renderer(&picture);
        prompts.messages.clear();
        ASSERT_TRUE(d().open_design_file(path("names.dgm"))) << prompts.messages.front();
        ASSERT_TRUE(d().export_to(path("names.jcf"))) << prompts.messages.front();
        for (const Canvas* canvas : {&d().canvas(), static_cast<const Canvas*>(&picture.drawn)}) {
            std::set<std::string> seen;
            int cut = 0;
            for (const CanvasDevice& dev : canvas->devices) {
                const std::string& shown = printed_name(dev);
                cut += shown != dev.host;
                EXPECT_TRUE(seen.insert(to_lower(shown)).second) << shown << " twice";
            }
            EXPECT_GT(cut, 1);
        }
    }
}

// Every design the window saves or opens goes the whole way round: opened,
// saved byte-identical and opened again, exported, and the export loaded by
// Open Exported File.
TEST_F(DesignFileTest, WhatOpensSavesExportsAndLoads) {
    struct AnyPicture : PictureRenderer {
        std::optional<std::string> bmp(const Canvas&) override { return std::string("BM"); }
    } picture;
    small_design();
    const std::string window_made = save_as("window.dgm");
    // A NUL handed to the model is not kept: no design file holds one.
    d().set_description(std::string("a\0b", 3));
    const std::string nul_typed = save_as("nul.dgm");
    EXPECT_NE(nul_typed.find("<description>\r\nab\r\n<connectors>"), std::string::npos);
    const std::string shipped = read_text(std::filesystem::path(TRALLIS_SOURCE_DIR) /
                                          "tests/designer/expected/two_routers.dgm");
    auto described = [&](const std::string& text) {
        return edited(shipped, "Two routers\r\nback to back", text);
    };
    // Each saved as read but the one whose labels are placed anew round
    // devices that stand elsewhere.
    const std::vector<std::pair<std::string, std::string>> designs = {
        {"made in the window", window_made},
        {"a NUL typed into the description", nul_typed},
        {"shipped", shipped},
        {"section words in the description",
         described(
             "<description>\r\n<deviceindex>\r\n <connectors>\r\n[R1]\r\n<PC>\r\nBegin R1\r\nEnd")},
        {"control bytes, tabs, a lone CR and letters of other scripts",
         described("a\x01\x7f\tb\rc\r\n\r\n\xC3\xA9t\xC3\xA9 \xE2\x82\xAC")},
        {"a byte-order mark within the description", described("\xEF\xBB\xBFtext")},
        {"one line of the longest description", described(std::string(kDescriptionLimit, 'w'))},
        {"devices an icon apart, as earlier versions placed them",
         edited(edited(shipped, "[R2]\r\n 300\r\n 100", "[R2]\r\n 130\r\n 100"),
                "<connectors>\r\n 110\r\n 310", "<connectors>\r\n 110\r\n 140")},
        {"the last numbers", edited(shipped, "<deviceindex>\r\n 2\r\n 0\r\n 0",
                                    "<deviceindex>\r\n 32767\r\n 32767\r\n 32767")},
    };
    for (const auto& [name, bytes] : designs) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(write_text(path("round.dgm"), bytes));
        designer = std::make_unique<Designer>(program.sim(), prompts, prompts);
        d().set_picture_renderer(&picture);
        prompts.messages.clear();
        ASSERT_TRUE(d().open_design_file(path("round.dgm"))) << prompts.messages.front();
        const std::string saved = save_as("round2.dgm");
        if (name.find("apart") == std::string::npos) {
            EXPECT_EQ(saved, bytes);
        }
        ASSERT_TRUE(d().open_design_file(path("round2.dgm"))) << prompts.messages.front();
        EXPECT_EQ(save_as("round3.dgm"), saved);
        ASSERT_TRUE(d().export_to(path("round.jcf"))) << prompts.messages.front();
        const ActionResult loaded =
            load_network(program.sim(), path("round.jcf"), NetworkSource::designer_export);
        EXPECT_EQ(loaded.message, "");
    }
}

TEST_F(DesignFileTest, ClosingAsksOnlyAfterChanges) {
    small_design();
    prompts.answers = {Answer::cancel};
    EXPECT_FALSE(d().close(false));
    EXPECT_EQ(prompts.questions.back(), "Do you want to save the network");
    (void)save_as("s.dgm");
    prompts.questions.clear();
    EXPECT_TRUE(d().close(false));
    EXPECT_TRUE(prompts.questions.empty());
    // An address, a move and the description each count as a change.
    prompts.addresses = {{{1, "10.0.0.9", "255.0.0.0"}}};
    (void)d().press(MouseButton::right, 110, 110);
    d().configure_device();
    prompts.answers = {Answer::yes};  // then the file dialog is cancelled
    EXPECT_FALSE(d().close(false));
    (void)save_as("s.dgm");
    d().set_description("changed");
    prompts.answers = {Answer::no};
    EXPECT_TRUE(d().close(false));
    EXPECT_EQ(count("SELECT COUNT(*) FROM hostnames"), 0);  // No empties the design
}

// Export never writes over the open design file, whichever of its three
// files would land there.
TEST_F(DesignFileTest, ExportNeverWritesOverTheOpenDesign) {
    small_design();
    // The design's name, and the name the export is given (".jcf" added
    // where it does not end in it).
    const std::pair<const char*, const char*> cases[] = {{"star.jcf", "star"},
                                                         {"star.tbl", "star.jcf"},
                                                         {"star.jpg", "star.jcf"},
                                                         {"star.v2.tbl", "star.v2"}};
    for (const auto& [design, typed] : cases) {
        const std::string bytes = save_as(design);
        prompts.messages.clear();
        prompts.questions.clear();
        prompts.files.push_back(path(typed));
        d().export_network();
        // Refused at once: no question whether to replace a file it will not replace.
        EXPECT_TRUE(prompts.questions.empty()) << design;
        ASSERT_EQ(prompts.messages.size(), 1u) << design;
        const std::string jcf =
            std::string(typed).ends_with(".jcf") ? typed : typed + std::string(".jcf");
        EXPECT_EQ(prompts.messages[0], "The export to " + path(jcf) + " would replace " +
                                           path(design) +
                                           ", the design file being read; nothing was written");
        EXPECT_EQ(read_text(path(design)), bytes) << design;
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(program.folder() / "user"))
            if (e.path().filename().string().rfind("star", 0) == 0)
                files.push_back(e.path().filename().string());
        EXPECT_EQ(files, std::vector<std::string>{design});
        std::filesystem::remove(path(design));
    }
    // Through a link the refusal names the design itself.
    const std::string bytes = save_as("net.dgm");
    std::filesystem::create_symlink(path("net.dgm"), path("link.jcf"));
    prompts.messages.clear();
    prompts.files.push_back(path("link.jcf"));
    d().export_network();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0], "The export to " + path("link.jcf") + " would replace " +
                                       path("net.dgm") +
                                       ", the design file being read; nothing was written");
    EXPECT_EQ(read_text(path("net.dgm")), bytes);
}

// A design save killed in a folder outside the program folder is finished
// by the next start, which the journal leads there.
TEST_F(DesignFileTest, AKilledSaveIsFinishedByTheNextStart) {
    small_design();
    test::TempDir outside;
    const std::string file = (outside.path() / "saved.dgm").string();
    prompts.files.push_back(file);
    d().save_design();
    const std::string saved = read_text(file);
    d().click_description();
    d().set_description("changed");
    for (int kill_at : {1, 2, 3}) {
        set_rename_fault({kill_at, true});
        prompts.files.push_back(file);
        d().save_design();
        set_rename_fault({});
        (void)recover_interrupted_writes(program.folder());
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(outside.path()))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"saved.dgm"}) << kill_at;
        const std::string now = read_text(file);
        EXPECT_TRUE(now == saved || now.find("changed") != std::string::npos) << kill_at;
        for (const auto& e : std::filesystem::directory_iterator(program.folder()))
            EXPECT_FALSE(parse_scratch_name(e.path().filename().string())) << e.path();
    }
}

// A save whose rename the system refuses says so in the system's words,
// and the saved file stays as it was.
TEST_F(DesignFileTest, AFailedSaveTellsTheSystemsWords) {
    small_design();
    const std::string saved = save_as("kept.dgm");
    d().click_description();
    d().set_description("changed");
    prompts.messages.clear();
    prompts.files.push_back(path("kept.dgm"));
    set_rename_fault({1, false, ENOSPC});
    d().save_design();
    set_rename_fault({});
    ASSERT_FALSE(prompts.messages.empty());
    // The system's words, and the file the step was about.
    EXPECT_NE(prompts.messages.back().find(std::generic_category().message(ENOSPC) + " [" +
                                           path("kept.dgm") + "]"),
              std::string::npos)
        << prompts.messages.back();
    EXPECT_EQ(read_text(path("kept.dgm")), saved);
}

TEST_F(DesignFileTest, SaveRefusalsAndCancelExit) {
    d().save_design();
    EXPECT_EQ(prompts.messages.back(), "No Network has been designed to save");
    small_design();
    d().save_design();  // dialog cancelled: not a save
    prompts.answers = {Answer::cancel};
    EXPECT_FALSE(d().close(false));
    prompts.files.push_back((program.folder() / "missing" / "x.dgm").string());
    d().save_design();
    EXPECT_EQ(prompts.messages.back().rfind("The design could not be saved", 0), 0u);
    prompts.questions.clear();
    EXPECT_TRUE(d().close(true));  // Cancel & Exit never asks
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Info"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM switch_macaddr"), 1);
}

}  // namespace
}  // namespace trallis::test
