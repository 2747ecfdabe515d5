// Design files (.dgm): one value per line, CR LF line ends, in four parts:
//   <MODEL>            a model line, then per device of that model
//   [HOST]              a host line and two number lines, x and y
//   eleven lines        per interface: name, address, mask, "True"/"False",
//                       far host, far interface, cable, category, label x,
//                       label y, sequence number
//   <deviceindex>       then the three counters behind R, SW and PC names
//   <description>       then the description's lines
//   <connectors>        then five number lines per cable: X1, X2, Y1, Y2, colour
// Number lines carry a blank before a value that is not negative. The three
// markers stand in every file, and a file names at least one device. A
// description line that reads as "<connectors>" is written with one more
// blank in front and read back without it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/database.h"
#include "platform/outcome.h"

namespace trallis::designer {

struct DesignInterface {
    std::string name;
    std::string address = "UA";
    std::string mask = "UA";
    bool connected = false;
    std::string far_host = "UA";
    std::string far_interface = "UA";
    int cable = 0;
    std::string category;
    int label_x = 0;
    int label_y = 0;
    int srno = 0;
    int line = 0;  // of the record's first line in the file read; 0 when not read
};

struct DesignDevice {
    std::string model;
    std::string host;
    int x = 0;
    int y = 0;
    std::vector<DesignInterface> interfaces;
    int line = 0;  // of the host line in the file read; 0 when not read
};

struct DesignCable {
    int x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    std::int64_t colour = 0;
    int line = 0;  // of the cable's first line in the file read; 0 when not read
};

struct DesignFile {
    std::vector<DesignDevice> devices;
    std::optional<std::array<int, 3>> counters;  // routers, switches, PCs
    std::optional<std::string> description;      // lines joined by CR LF
    std::vector<DesignCable> cables;
};

// The largest value of a name counter: a drop that would number past it is
// refused, and a file holding more is.
inline constexpr int kCounterLimit = 32767;
// The longest description, in bytes, that a design holds.
inline constexpr std::size_t kDescriptionLimit = 64 * 1024;

// A value from a file as a message shows it: cut after a few dozen
// characters, so that a long one leaves the message readable.
std::string shown_value(const std::string& value);
// `text` as a design file keeps it: without a NUL, which no design file
// holds, and cut to the description's bound.
std::string kept_description(std::string text);

// The lines of a design file.
std::vector<std::string> design_file_lines(const DesignFile& design);

// The most interfaces a device of the catalogue has (48 ports and their
// uplinks on the largest switch, six slots of a few ports on a router), with
// room to spare.
inline constexpr std::size_t kMostInterfaces = 64;
// The longest line that a design file holds for a value (a host or interface
// name, an address, a number), with its CR LF, again with room to spare.
inline constexpr std::size_t kLongestValueLine = 66;
// The most lines a design file holds: per device (at most 252, the design
// area's grid) a model line, its host line, two positions and eleven lines
// per interface; the three markers and three counters; a description of
// 64 KiB of empty lines (two bytes each); five lines per cable, a cable
// joining two interfaces.
std::size_t most_design_lines();
// The largest design file: every line above as long as a value line, the
// description's 64 KiB counted whole (about 16 MB). A file above it is
// refused before it is read.
std::size_t largest_design_file();

// The lines of the design file `file`, read whole, or why not: a file
// larger than largest_design_file() or of more lines than
// most_design_lines() is refused before its lines are made, a file whose
// lines end in CR alone is malformed (named as such), and a file that
// cannot be read fails with the system's words (a link loop, a name too
// long) and names the file.
Outcome<std::vector<std::string>> read_design_lines(const std::filesystem::path& file);

// Reads the lines of a design file, its models checked against the model
// tables of `db`; a malformed failure when the file is malformed, with the
// reason (and the line). A byte-order mark before the first line is passed over;
// one on any other line but the description's is refused, and so is a NUL
// byte anywhere (no simulator file takes one).
Outcome<DesignFile> parse_design_file(Database& db, const std::vector<std::string>& lines);

// "line N: what" for a line of a design read from a file (line > 0), the
// bare reason otherwise.
std::string design_line_error(int line, const std::string& what);

// Line offsets within an interface record.
inline constexpr int kAddressLine = 1;
inline constexpr int kMaskLine = 2;
inline constexpr int kFarHostLine = 4;
inline constexpr int kCableLine = 6;
inline constexpr int kCategoryLine = 7;
inline constexpr int kLabelXLine = 8;
inline constexpr int kLabelYLine = 9;
inline constexpr int kSrnoLine = 10;

// Checks what the file must keep true of a design: every cable number 1 to
// the number of cables joins exactly two interface rows of one medium that
// name each other, an interface without a cable names no far end, host
// names are unique and interface names unique per host. The reason when it
// does not (with its line for a design read from a file), else empty.
std::string design_consistency_error(const DesignFile& design);

}  // namespace trallis::designer
