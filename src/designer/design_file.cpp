/*
 * Reads and writes design files. design_file_lines turns a DesignFile into lines.
 * read_design_lines loads a file's lines within the size and line-count bounds. parse_design_file
 * runs those lines through Reader, which walks them once in the order devices, counters,
 * description, cables, and stops at the first problem with its line number.
 * design_consistency_error then checks rules that span records: unique host and interface names,
 * cable numbers 1 to n each with two ends naming each other, and as many drawn cables as the
 * interfaces name.
 */
#include "designer/design_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "designer/design_catalogue.h"
#include "platform/text_file.h"
#include "platform/text_util.h"

namespace trallis::designer {

namespace {

constexpr std::string_view kDeviceIndex = "<deviceindex>";
constexpr std::string_view kDescription = "<description>";
constexpr std::string_view kConnectors = "<connectors>";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The most devices the design area holds with no two nearer than an icon's
// size on both axes: a grid of icons side by side.
constexpr std::size_t kDeviceLimit =
    static_cast<std::size_t>((kCanvasWidth - kIconSize) / kIconSize + 1) *
    static_cast<std::size_t>((kCanvasHeight - kIconSize) / kIconSize + 1);

// Only an exact match counts, so a description line written with an extra leading blank is not
// taken for a marker.
bool is_marker(std::string_view line) {
    return line == kDeviceIndex || line == kDescription || line == kConnectors;
}

// A value that is not negative gets a leading blank, as the format asks: 5 becomes " 5", -5 stays
// "-5".
std::string number_line(std::int64_t v) {
    return v < 0 ? std::to_string(v) : " " + std::to_string(v);
}

// Writes the eleven record lines in the order read_interface reads them and the k…Line offsets
// assume.
void append_interface(const DesignInterface& i, std::vector<std::string>& out) {
    out.push_back(i.name);
    out.push_back(i.address);
    out.push_back(i.mask);
    out.push_back(i.connected ? "True" : "False");
    // An interface without a cable names no far end, whatever its row held.
    out.push_back(i.connected ? i.far_host : "UA");
    out.push_back(i.connected ? i.far_interface : "UA");
    out.push_back(std::to_string(i.cable));
    out.push_back(i.category);
    out.push_back(std::to_string(i.label_x));
    out.push_back(std::to_string(i.label_y));
    out.push_back(std::to_string(i.srno));
}

// The largest value a number line may hold, either sign.
constexpr double kNumberLimit = 1e9;

// Each failing value maps to one of take_number's two messages.
enum class NumberRead { ok, not_a_number, out_of_range };

// The numeric value of a line, blanks around it ignored, made whole.
NumberRead number_of(std::string_view line, std::int64_t& value) {
    const std::string t = trim_blanks(line);
    double v = 0;
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, v);
    // Trailing text ("12x") leaves p short of end, and NaN is rejected. A value too large for a
    // double ("1e400") comes back as result_out_of_range and falls through to the range check.
    if (t.empty() || p != end || (ec != std::errc() && ec != std::errc::result_out_of_range) ||
        std::isnan(v))
        return NumberRead::not_a_number;
    // "inf" parses but exceeds kNumberLimit, so it is out of range. The limit keeps every accepted
    // value within int for the later casts.
    if (ec == std::errc::result_out_of_range || std::fabs(v) > kNumberLimit)
        return NumberRead::out_of_range;
    // Rounds to nearest under the default rounding mode: 12.6 gives 13, and 2.5 gives 2 (ties to
    // even). On failure `value` is left unchanged.
    value = static_cast<std::int64_t>(std::nearbyint(v));
    return NumberRead::ok;
}

// pos_ is the cursor over the lines, and fail() reports line() = pos_ + 1. So pos_ must point at
// the offending line when fail is called, which is why several checks step pos_ back first.
class Reader {
public:
    Reader(Database& db, const std::vector<std::string>& lines, std::string& error)
        : db_(db), lines_(lines), error_(error) {}

    std::optional<DesignFile> read() {
        DesignFile d;
        // The byte scan runs over the whole file before any part is read, so a NUL or stray mark
        // is reported even if an earlier structural problem exists.
        if (!check_bytes()) return std::nullopt;
        if (!read_devices(d) || !expect(kDeviceIndex) || !read_counters(d) ||
            !expect(kDescription))
            return std::nullopt;
        if (!read_description(d) || !expect(kConnectors) || !read_cables(d)) return std::nullopt;
        if (d.devices.empty()) {
            pos_ = 0;
            return fail("the design holds no device");
        }
        return d;
    }

private:
    int line() const { return static_cast<int>(pos_) + 1; }

    // A NUL byte stands nowhere; a byte-order mark nowhere but in the
    // description (which may hold any text).
    bool check_bytes() {
        // Finds the first exact <description> line and the first <connectors> line after it. When
        // either is missing it stays at size(), so no line counts as description text.
        std::size_t description = lines_.size(), connectors = lines_.size();
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            if (description == lines_.size() && lines_[i] == kDescription) description = i;
            if (description < i && lines_[i] == kConnectors) {
                connectors = i;
                break;
            }
        }
        for (pos_ = 0; pos_ < lines_.size(); ++pos_) {
            const std::string& l = lines_[pos_];
            if (l.find('\0') != std::string::npos) return fail("a NUL byte"), false;
            // Only lines strictly between the two markers are description text, where a byte-order
            // mark is allowed.
            const bool text = description < pos_ && pos_ < connectors;
            if (!text && l.find(kByteOrderMark) != std::string::npos)
                return fail("a byte-order mark inside the file"), false;
        }
        // Rewinds so read() starts parsing at the first line.
        pos_ = 0;
        return true;
    }

    bool at(std::string_view marker) {
        if (pos_ < lines_.size() && lines_[pos_] == marker) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool expect(std::string_view marker) {
        if (at(marker)) return true;
        const std::string m(marker);
        // Tells a wrong line apart from the file ending early.
        return fail(pos_ < lines_.size() ? m + " expected" : "the file ends before " + m), false;
    }
    // Returns nullopt so read() can return it directly. Bool readers use the comma form `return
    // fail(...), false`.
    std::nullopt_t fail(const std::string& what) {
        error_ = "line " + std::to_string(line()) + ": " + what;
        return std::nullopt;
    }
    // Advances only on success, so a failure points at the line that could not be read.
    bool take_number(std::int64_t& v, const char* what) {
        if (pos_ >= lines_.size()) return fail(std::string("missing ") + what), false;
        switch (number_of(lines_[pos_], v)) {
            case NumberRead::not_a_number: return fail(std::string("not a number: ") + what), false;
            case NumberRead::out_of_range: return fail(std::string("out of range: ") + what), false;
            case NumberRead::ok: break;
        }
        ++pos_;
        return true;
    }

    // A model line sets the model for the host lines after it until the next model line. A host
    // line is followed by x and y. Any other non-marker line starts an interface record of the
    // last device. The loop ends at any marker line.
    bool read_devices(DesignFile& d) {
        std::string model;
        while (pos_ < lines_.size() && !is_marker(lines_[pos_])) {
            const std::string& line = lines_[pos_];
            if (line.size() >= 2 && line.front() == '<' && line.back() == '>') {
                // "<>" yields an empty model, which is_device_model then judges.
                model = line.substr(1, line.size() - 2);
                if (!is_device_model(db_, model))
                    return fail("unknown model " + shown_value(model)), false;
                ++pos_;
            } else if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
                if (model.empty()) return fail("a device before any model line"), false;
                // Checked before adding, so the (kDeviceLimit + 1)th host line is the one refused.
                if (d.devices.size() == kDeviceLimit)
                    return fail("more than " + std::to_string(kDeviceLimit) +
                                " devices, more than the design area holds"),
                           false;
                DesignDevice dev;
                dev.model = model;
                dev.host = line.substr(1, line.size() - 2);
                // Taken before ++pos_ so the device records its host line.
                dev.line = this->line();
                ++pos_;
                std::int64_t x = 0, y = 0;
                if (!take_number(x, "x position") || !take_number(y, "y position")) return false;
                dev.x = static_cast<int>(x);
                dev.y = static_cast<int>(y);
                d.devices.push_back(std::move(dev));
            } else {
                if (d.devices.empty()) return fail("an interface before any device"), false;
                if (!read_interface(d.devices.back())) return false;
            }
        }
        return true;
    }

    bool read_interface(DesignDevice& dev) {
        // Needs all eleven lines present: with pos_ = 10 and 20 lines, 21 > 20 fails.
        if (pos_ + 11 > lines_.size()) return fail("incomplete interface record"), false;
        DesignInterface i;
        i.line = line();
        i.name = lines_[pos_++];
        i.address = lines_[pos_++];
        i.mask = lines_[pos_++];
        const std::string& connected = lines_[pos_];
        if (!iequals(connected, "True") && !iequals(connected, "False"))
            return fail("connected is neither True nor False"), false;
        i.connected = iequals(connected, "True");
        ++pos_;
        i.far_host = lines_[pos_++];
        i.far_interface = lines_[pos_++];
        std::int64_t cable = 0, lx = 0, ly = 0, srno = 0;
        if (!take_number(cable, "cable number")) return false;
        i.category = lines_[pos_++];
        if (!take_number(lx, "label x") || !take_number(ly, "label y") ||
            !take_number(srno, "sequence number"))
            return false;
        i.cable = static_cast<int>(cable);
        i.label_x = static_cast<int>(lx);
        i.label_y = static_cast<int>(ly);
        i.srno = static_cast<int>(srno);
        if (i.name.empty()) {
            // The name is checked only after the whole record is read, so pos_ is rewound to the
            // record's first line to report the name line.
            pos_ = static_cast<std::size_t>(i.line - 1);
            return fail("an interface without a name"), false;
        }
        dev.interfaces.push_back(std::move(i));
        return true;
    }

    bool read_counters(DesignFile& d) {
        std::array<int, 3> c{};
        for (int& v : c) {
            std::int64_t n = 0;
            if (!take_number(n, "counter")) return false;
            // The counters must lie in 0..kCounterLimit. --pos_ undoes take_number's advance so
            // the message names the counter's own line.
            if (n < 0 || n > kCounterLimit) {
                --pos_;
                return fail("out of range: counter"), false;
            }
            v = static_cast<int>(n);
        }
        d.counters = c;
        return true;
    }

    bool read_description(DesignFile& d) {
        std::vector<std::string> text;
        std::size_t size = 0;
        while (pos_ < lines_.size() && lines_[pos_] != kConnectors) {
            text.push_back(unescape_marker_line(lines_[pos_], {kConnectors}));
            // Counts the CR LF that will join the lines: "ab" then "c" gives 2, then 2 + 1 + 2 =
            // 5.
            size += text.back().size() + (text.size() > 1 ? 2 : 0);
            // Checked per line, so the error names the line that crosses the bound.
            if (size > kDescriptionLimit)
                return fail("the description is longer than " + std::to_string(kDescriptionLimit) +
                            " bytes"),
                       false;
            ++pos_;
        }
        // A file lacking <connectors> reaches here at the end of the lines, and read() then
        // reports the missing marker.
        d.description = join_crlf(text);
        return true;
    }

    bool read_cables(DesignFile& d) {
        // Cables run to the end of the file in groups of five. A partial last group fails as
        // "missing cable value".
        while (pos_ < lines_.size()) {
            const int first = line();
            std::array<std::int64_t, 5> v{};
            for (auto& n : v)
                if (!take_number(n, "cable value")) return false;
            // A colour must fit in 24 bits, 0 to 0xFFFFFF.
            if (v[4] < 0 || v[4] > 0xFFFFFF) {
                --pos_;
                return fail("out of range: cable colour"), false;
            }
            // v[0..3] fill x1, x2, y1, y2, the file's order X1, X2, Y1, Y2.
            d.cables.push_back({static_cast<int>(v[0]), static_cast<int>(v[1]),
                                static_cast<int>(v[2]), static_cast<int>(v[3]), v[4], first});
        }
        return true;
    }

    Database& db_;
    const std::vector<std::string>& lines_;
    std::string& error_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::string> design_file_lines(const DesignFile& design) {
    std::vector<std::string> out;
    const std::string* model = nullptr;
    for (const DesignDevice& dev : design.devices) {
        // A model line is written only when the model changes from the previous device. Devices of
        // one model split by another model repeat the line.
        if (!model || *model != dev.model) {
            model = &dev.model;
            out.push_back("<" + dev.model + ">");
        }
        out.push_back("[" + dev.host + "]");
        out.push_back(number_line(dev.x));
        out.push_back(number_line(dev.y));
        for (const DesignInterface& i : dev.interfaces) append_interface(i, out);
    }
    out.emplace_back(kDeviceIndex);
    // With no counters, three zeros are written so the file always holds three counter lines.
    const auto counters = design.counters.value_or(std::array<int, 3>{});
    for (int c : counters) out.push_back(number_line(c));
    out.emplace_back(kDescription);
    // CR LF becomes LF before splitting, so each description line becomes one file line. Escaping
    // keeps a "<connectors>" line from reading as the marker.
    const std::string description = replace_all(design.description.value_or(""), "\r\n", "\n");
    for (auto piece : split(description, '\n'))
        out.push_back(escape_marker_line(piece, {kConnectors}));
    out.emplace_back(kConnectors);
    for (const DesignCable& c : design.cables) {
        out.push_back(number_line(c.x1));
        out.push_back(number_line(c.x2));
        out.push_back(number_line(c.y1));
        out.push_back(number_line(c.y2));
        out.push_back(number_line(c.colour));
    }
    return out;
}

std::size_t most_design_lines() {
    // Each device is counted at its largest: four lines (model, host, x, y) plus eleven per
    // interface. Six is the three markers and three counters, and each cable takes two interfaces
    // and five lines.
    const std::size_t interfaces = kDeviceLimit * kMostInterfaces;
    // With kDeviceLimit = 252: 1008 + 177408 + 6 + 32768 + 1 + 40320 = 251511 lines.
    return kDeviceLimit * 4 + interfaces * 11 + 6 + kDescriptionLimit / 2 + 1 +
           interfaces / 2 * 5;
}

std::size_t largest_design_file() {
    // With 251511 lines: 251511 × 66 + 65536 = 16665262 bytes.
    return most_design_lines() * kLongestValueLine + kDescriptionLimit;
}

Outcome<std::vector<std::string>> read_design_lines(const std::filesystem::path& file) {
    const std::size_t limit = largest_design_file();
    Outcome<std::string> bytes = read_text_checked(file, limit);
    if (!bytes) {
        Failure failure = bytes.failure();
        // Replaces the system's reason with the bound in whole MiB: 16665262 / 1048576 gives 15.
        if (failure.error == std::errc::file_too_large)
            failure.reason = "it is larger than any design makes (" +
                             std::to_string(limit / (1024 * 1024)) + " MiB at most)";
        return std::move(failure).about(file);
    }
    const std::string& text = *bytes;
    // Line ends are counted before splitting, so an oversized file never gets its lines built.
    const auto line_ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (line_ends >= most_design_lines())
        return Failure::of(FailureKind::refused,
                           "it holds more lines than any design makes (" +
                               std::to_string(most_design_lines()) + " at most)")
            .about(file);
    // With no LF at all, a CR means the lines end in CR alone. Without this check the whole file
    // would read as one line and fail with a less useful message.
    if (line_ends == 0 && text.find('\r') != std::string::npos)
        return Failure::of(FailureKind::malformed,
                           "its lines end in CR alone; a design file's lines end in CR LF")
            .about(file);
    return lines_of(text);
}

std::string shown_value(const std::string& value) {
    constexpr std::size_t kShown = 40;
    // A 50-character value shows as its first 40 characters followed by "...".
    return value.size() <= kShown ? value : value.substr(0, kShown) + "...";
}

std::string kept_description(std::string text) {
    // NULs are removed first, so the length bound applies to the text that remains.
    std::erase(text, '\0');
    if (text.size() > kDescriptionLimit) text.resize(kDescriptionLimit);
    return text;
}

std::string design_line_error(int line, const std::string& what) {
    return line > 0 ? "line " + std::to_string(line) + ": " + what : what;
}

Outcome<DesignFile> parse_design_file(Database& db, const std::vector<std::string>& lines) {
    // Nothing to read line by line: no design at all, not a line at fault.
    if (std::all_of(lines.begin(), lines.end(),
                    [](const std::string& l) { return trim_blanks(l).empty(); }))
        return Failure::of(FailureKind::malformed,
                           lines.empty() ? "the file is empty: it holds no design"
                                         : "the file holds only empty lines: it holds no design");
    std::string error;
    std::optional<DesignFile> design;
    // An editor may begin the file with a UTF-8 byte-order mark: it is no
    // part of the first line.
    if (!lines.empty() && lines.front().starts_with(kByteOrderMark)) {
        // The lines are const, so only a copy can lose the mark. The copy is made only when a mark
        // is present.
        std::vector<std::string> unmarked = lines;
        unmarked.front().erase(0, kByteOrderMark.size());
        design = Reader(db, unmarked, error).read();
    } else {
        design = Reader(db, lines, error).read();
    }
    // `error` holds the "line N: ..." text set by the Reader's fail().
    if (!design) return Failure::of(FailureKind::malformed, error);
    return std::move(*design);
}

namespace {

// The lower-case copies make comparisons case-insensitive. row and shown_host point into the
// DesignFile, so they are valid only while it lives unchanged.
struct CableEnd {
    std::string host, iface, far_host, far_iface;  // in small letters
    const DesignInterface* row;
    const std::string* shown_host;  // as the file writes it
};

// The interfaces of every device, each checked on its own.
std::string interface_error(const DesignDevice& dev, std::map<int, std::vector<CableEnd>>& cables) {
    std::set<std::string> names;
    for (const DesignInterface& i : dev.interfaces) {
        const std::string which =
            "interface " + shown_value(i.name) + " of " + shown_value(dev.host);
        // Interface names are compared in lower case, so "Fa0/0" and "fa0/0" count as the same
        // name.
        if (!names.insert(to_lower(i.name)).second) return design_line_error(i.line, which + " twice");
        if (i.cable < 0) return design_line_error(i.line + kCableLine, "a negative cable number");
        // The connected flag must match the cable: "True" with cable 0, or "False" with cable 3,
        // is half connected.
        if (i.connected != (i.cable > 0))
            return design_line_error(i.line + kCableLine, which + " is half connected");
        // A free interface names no far end: a far end would read as a
        // cable going one way.
        if (!i.connected && (i.far_host != "UA" || i.far_interface != "UA"))
            return design_line_error(i.line + kFarHostLine, which + " has no cable but names a far end");
        // Groups the ends by cable number. std::map keeps the numbers ascending for the gap check.
        if (i.cable > 0)
            cables[i.cable].push_back({to_lower(dev.host), to_lower(i.name), to_lower(i.far_host),
                                       to_lower(i.far_interface), &i, &dev.host});
    }
    return {};
}

std::string cable_error(int number, const std::vector<CableEnd>& ends) {
    const std::string cable = "cable " + std::to_string(number);
    // The error is reported at the last end listed. Zero ends never reach here, since each map
    // entry has at least one end.
    if (ends.size() != 2) return design_line_error(ends.back().row->line + kCableLine, cable + " has not two ends");
    const CableEnd& a = ends[0];
    const CableEnd& b = ends[1];
    // A cable joins two devices: the window never draws one from a device
    // back to itself.
    const CableEnd* self = a.host == b.host || b.far_host == b.host ? &b
                           : a.far_host == a.host                  ? &a
                                                                   : nullptr;
    if (self)
        return design_line_error(self->row->line + kFarHostLine,
                                 cable + " joins " + shown_value(*self->shown_host) + " to itself");
    // Each end must name the other's host and interface. The comparison is in lower case.
    if (a.far_host != b.host || a.far_iface != b.iface || b.far_host != a.host ||
        b.far_iface != a.iface)
        return design_line_error(b.row->line + kFarHostLine, "the ends of " + cable + " do not name each other");
    // A connector joins interfaces of its own medium only.
    if (a.row->category != b.row->category)
        return design_line_error(b.row->line + kCategoryLine,
                                 cable + " joins interfaces of two media, " +
                                     shown_value(a.row->category) + " and " +
                                     shown_value(b.row->category));
    return {};
}

}  // namespace

// Stops at the first problem: devices in file order, then cables in ascending number.
std::string design_consistency_error(const DesignFile& design) {
    std::set<std::string> hosts;
    std::map<int, std::vector<CableEnd>> cables;
    for (const DesignDevice& dev : design.devices) {
        if (dev.host.empty()) return design_line_error(dev.line, "a device without a host name");
        if (!hosts.insert(to_lower(dev.host)).second)
            return design_line_error(dev.line, "host name " + shown_value(dev.host) + " twice");
        if (auto e = interface_error(dev, cables); !e.empty()) return e;
    }
    int expected = 1;
    for (const auto& [number, ends] : cables) {
        // Numbers must run 1, 2, 3…: with cables {1, 3}, number 3 meets expected 2 and fails.
        // Negative numbers were already refused, and 0 means no cable.
        if (number != expected++)
            return design_line_error(ends.front().row->line + kCableLine, "cable numbers have a gap");
        if (auto e = cable_error(number, ends); !e.empty()) return e;
    }
    const std::size_t drawn = design.cables.size();
    if (cables.size() > drawn)
        return design_line_error(cables.at(static_cast<int>(drawn) + 1).front().row->line + kCableLine,
                       "the interfaces name " + std::to_string(cables.size()) +
                           " cables, the file draws " + std::to_string(drawn));
    if (cables.size() < drawn)
        return design_line_error(design.cables[cables.size()].line,
                       "the file draws " + std::to_string(drawn) + " cables, the interfaces name " +
                           std::to_string(cables.size()));
    return {};
}

}  // namespace trallis::designer
