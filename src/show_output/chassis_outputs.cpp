/*
 * Builds the fixed hardware texts that the chassis show commands answer with, one builder per
 * model, and picks a builder by the model name passed in. Each builder lays out its lines through
 * add_row and add_whole. add_row pads every cell but the last to a column width, and add_whole
 * writes a line with no layout. Both write the line end before the line, so no text ends with a
 * line end. A model without a text gets an empty string.
 */
#include "show_output/chassis_outputs.h"

#include <cassert>
#include <string_view>
#include <vector>

#include "platform/text_util.h"
#include "show_output/show_text.h"

namespace trallis {

namespace {

using Cells = std::vector<std::string_view>;
using Widths = std::vector<std::size_t>;

// One table line: every cell but the last padded to its column, the last as it
// stands. A row with fewer cells than columns simply ends early.
void add_row(std::string& out, const Cells& cells, const Widths& widths) {
    // A row may have one cell more than there are widths, because the last cell takes no width. A
    // five-cell inventory row therefore needs only four widths.
    assert(cells.size() <= widths.size() + 1);
    out += kCrLf;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Only the last cell goes unpadded. In {"Fan", "Fan", "OK", ""} the empty last cell still
        // makes "OK" pad to 8, so that line ends in blanks.
        if (i + 1 < cells.size())
            append_padded(out, cells[i], widths[i]);
        else
            out += cells[i];
    }
}

// A line written as it stands.
void add_whole(std::string& out, std::string_view line) {
    out += kCrLf;
    out += line;
}

// Every output starts with an empty line: each line comes after a line end.

std::string j_series_environment() {
    // Three widths serve four columns: Class 9, Item 18 and Status 8. The measurement runs on to
    // the line end.
    const Widths w{9, 18, 8};
    std::string out;
    add_row(out, {"Class", "Item", "Status", "Measurement"}, w);
    add_row(out, {"Temp", "Routing Engine", "OK", "40 degrees C / 104 degrees F"}, w);
    add_row(out, {"Fan", "Fan", "OK", ""}, w);
    return out;
}

std::string m10i_environment() {
    const Widths w{9, 23, 8};
    // An absent item: "Absent" and three blanks end the line.
    constexpr std::string_view kAbsent = "Absent   ";
    std::string out;
    add_row(out, {"Class", "Item", "Status", "Measurement"}, w);
    add_row(out, {"Power", "Power Supply 0", "OK", ""}, w);
    add_row(out, {"", "Power Supply 1", "OK", ""}, w);
    // Here the status is the last of three cells, so it is not padded and kAbsent has to carry its
    // trailing blanks itself.
    add_row(out, {"", "Power Supply 2", kAbsent}, w);
    add_row(out, {"", "Power Supply 3", kAbsent}, w);
    add_row(out, {"Temp", "Intake", "OK", "26 degrees C / 78 degrees F"}, w);
    add_row(out, {"", "FPC 0", "OK", "27 degrees C / 80 degrees F"}, w);
    add_row(out, {"", "FPC 1", "OK", "28 degrees C / 82 degrees F"}, w);
    add_row(out, {"", "Lower Power Supplies", "OK", "29 degrees C / 84 degrees F"}, w);
    add_row(out, {"", "Upper Power Supplies", "OK", "28 degrees C / 82 degrees F"}, w);
    add_row(out, {"", "CFEB Intake", "OK", "27 degrees C / 80 degrees F"}, w);
    add_row(out, {"", "CFEB Exhaust", "OK", "36 degrees C / 96 degrees F"}, w);
    add_row(out, {"", "Routing Engine 0", "OK", "31 degrees C / 87 degrees F"}, w);
    add_row(out, {"", "Routing Engine 1", "OK", "27 degrees C / 80 degrees F"}, w);
    // Tray 0 lists fans 1 to 8 as spinning. Only fan 1 carries the "Fans" class label; the other
    // seven leave that cell empty.
    for (int fan = 1; fan <= 8; ++fan) {
        // Cells holds views, so item must outlive the add_row call. It lives until the end of the
        // loop body.
        const std::string item = "Fan Tray 0 Fan " + std::to_string(fan);
        add_row(out, {fan == 1 ? "Fans" : "", item, "OK", "Spinning at normal speed"}, w);
    }
    // All eight fans of tray 1 are listed as absent, in the same three-cell form as the absent
    // power supplies.
    for (int fan = 1; fan <= 8; ++fan) {
        const std::string item = "Fan Tray 1 Fan " + std::to_string(fan);
        add_row(out, {"", item, kAbsent}, w);
    }
    return out;
}

std::string j6350_inventory() {
    // Four widths serve five columns; the description is the unpadded last cell.
    const Widths w{25, 9, 13, 22};
    // Two PIC rows of this listing have an item cell one blank wider.
    const Widths wide{26, 9, 13, 22};
    std::string out;
    add_whole(out, "Hardware inventory:");
    add_row(out, {"Item", "Version", "Part number", "Serial number", "Description"}, w);
    add_row(out, {"Chassis", "", "", "JN1090E07ADB", "JSR6350"}, w);
    add_row(out, {"Midplane", "REV 03", "710-014593", "NP1265", ""}, w);
    add_row(out, {"System IO", "REV 01", "710-016210", "NN9950", "JX350 System IO "}, w);
    add_row(out, {"Crypto Module", "", "", "", "Crypto Acceleration"}, w);
    add_row(out, {"Routing Engine", "REV 08", "710-015273", "NM6509", "RE-J6350-3400"}, w);
    add_row(out, {" ad0 248 MB  256MB CKS", "", "", "00102006C24A00000039", "Compact"}, w);
    // "Flash" is written as a line of its own right after the ad0 row, with no column layout.
    add_whole(out, "Flash");
    add_row(out, {"FPC0", "", "", "", "FPC"}, w);
    add_row(out, {"   PIC 0", "", "", "", " 4x GE Base PIC"}, w);
    add_row(out, {"FPC 1", "", "", "", "FPC"}, w);
    // This row uses wide, so its PIC 0 cell is padded to 26 instead of 25.
    add_row(out, {"   PIC 0", "", "", "", " 2x T1"}, wide);
    add_row(out, {"FPC 3", "", "", "", "FPC"}, w);
    add_row(out, {"   PIC 0", "", "", "", " 2x E1"}, wide);
    add_row(out, {"FPC 6", "", "", "", "FPC"}, w);
    add_row(out, {"   PIC 0", "", "", "", " 4x FE"}, w);
    add_whole(out, "Power Supply 0");
    return out;
}

std::string m10i_inventory() {
    const Widths w{18, 9, 15, 16};
    std::string out;
    add_whole(out, "Hardware inventory:");
    add_row(out, {"Item", "Version", "Part number", "Serial number", "Description"}, w);
    add_row(out, {"Chassis", "", "", "19152", "M10i"}, w);
    add_whole(out, "Midplane");
    add_row(out, {"Power Supply 0", "Rev 02", "740-008985", "PE10738", "DC"}, w);
    add_row(out, {"Power Supply 1", "Rev 02", "740-008985", "PE10745", "DC"}, w);
    // The HCM rows stop after the serial number, so the serial cell is their last cell and goes
    // unpadded.
    add_row(out, {"HCM slot 0", "REV 02", "710-008661", "CA0374"}, w);
    add_row(out, {"HCM slot 1", "REV 02", "710-008661", "CA0364"}, w);
    add_row(out, {"Routing Engine 0", "REV 01", "740-008846", "1000413124", "RE-5.0"}, w);
    add_row(out, {"Routing Engine 1", "REV 01", "740-008846", "1000413128", "RE-5.0"}, w);
    add_row(out, {"CFEB slot 0", "REV 05", "710-008599", "CA0153", "Internet Processor IIv1"}, w);
    add_row(out, {"CFEB slot 1", "N/A", "N/A", "N/A", "backup"}, w);
    add_row(out, {"FPC 0", "", "", "", "E-FPC"}, w);
    add_row(out, {"  PIC 0", "REV 03", "750-005726", "HK8844", "1x OC-12 ATM-II, MM"}, w);
    add_row(out, {"  PIC 1", "REV 03", "750-000611", "AB8861", "4x OC-3 SONET, MM"}, w);
    add_row(out, {"  PIC 2", "REV 02", "750-002987", "HB3841", "1x OC-12 SONET, SMIR"}, w);
    add_row(out, {"  PIC 3", "REV 02", "750-003037", "HD4550", "4x T1, RJ48"}, w);
    add_row(out, {"FPC 1", "", "", "", "E-FPC"}, w);
    add_row(out, {"  PIC 0", "REV 04", "750-003343", "HA7349", "4x T3 ATM"}, w);
    add_row(out, {"  PIC 1", "REV 04", "750-003036", "HD0124", "4x E1, RJ48"}, w);
    add_row(out, {"  PIC 2", "REV 01", "750-002982", "HC7606", "1x Tunnel"}, w);
    add_row(out, {"  PIC 3", "REV 05", "750-003845", "HF7007", "1x 800M Crypto"}, w);
    return out;
}

std::string m7i_pic() {
    // Each information row has two cells: the label padded to 20 and the value as it stands.
    const Widths info{20};
    const Widths ports{12, 18, 18};
    std::string out;
    add_whole(out, "PIC fpc slot 1 pic slot 3 information:");
    add_row(out, {"Type", "2x FE, 1000 BASE"}, info);
    add_row(out, {"ASIC type", "QGE FPGA"}, info);
    add_row(out, {"State", "Online"}, info);
    add_row(out, {"PIC version", "NA"}, info);
    add_row(out, {"Uptime", "12 hours, 11 minutes, 39 seconds"}, info);
    // An empty line separates the card information from the port table.
    add_whole(out, "");
    add_whole(out, "PIC Port Information:");
    // The port header takes two rows, each of four cells under the same three widths.
    add_row(out, {"Port", "Cable", "SFP", "SFP Vendor"}, ports);
    add_row(out, {"Number", "Type", "Vendor Name", "Part Number"}, ports);
    add_row(out, {"0", "UNKNOWN CABLE", "Unknown vendor", "Unknown"}, ports);
    add_row(out, {"1", "UNKNOWN CABLE", "Unknown vendor", "Unknown"}, ports);
    return out;
}

}  // namespace

std::string chassis_environment(const std::string& model) {
    // Both of these J-series models answer with the same text.
    if (model == "J2350" || model == "J2320") return j_series_environment();
    if (model == "M10i") return m10i_environment();
    // Any other model, including an empty name, gives an empty text.
    return {};
}

std::string chassis_hardware(const std::string& model) {
    if (model == "J6350") return j6350_inventory();
    if (model == "M10i") return m10i_inventory();
    return {};
}

std::string chassis_pic(const std::string& model) {
    return model == "M7i" ? m7i_pic() : std::string();
}

}  // namespace trallis
