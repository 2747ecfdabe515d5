#include "designer/design_file.h"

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

bool is_marker(std::string_view line) {
    return line == kDeviceIndex || line == kDescription || line == kConnectors;
}

std::string number_line(std::int64_t v) {
    return v < 0 ? std::to_string(v) : " " + std::to_string(v);
}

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

// The numeric value of a line, blanks around it ignored, made whole.
std::optional<std::int64_t> number_of(std::string_view line) {
    const std::string t = trim_blanks(line);
    if (t.empty()) return std::nullopt;
    double v = 0;
    const char* end = t.data() + t.size();
    auto [p, ec] = std::from_chars(t.data(), end, v);
    if (ec != std::errc() || p != end || !std::isfinite(v) || std::fabs(v) > 1e9)
        return std::nullopt;
    return static_cast<std::int64_t>(std::nearbyint(v));
}

class Reader {
public:
    Reader(const std::vector<std::string>& lines, std::string& error)
        : lines_(lines), error_(error) {}

    std::optional<DesignFile> read() {
        DesignFile d;
        if (!read_devices(d)) return std::nullopt;
        if (at(kDeviceIndex) && !read_counters(d)) return std::nullopt;
        if (at(kDescription)) read_description(d);
        if (at(kConnectors) && !read_cables(d)) return std::nullopt;
        if (pos_ < lines_.size()) return fail("unexpected line");
        return d;
    }

private:
    bool at(std::string_view marker) {
        if (pos_ < lines_.size() && lines_[pos_] == marker) {
            ++pos_;
            return true;
        }
        return false;
    }
    std::nullopt_t fail(const std::string& what) {
        error_ = "line " + std::to_string(pos_ + 1) + ": " + what;
        return std::nullopt;
    }
    bool take_number(std::int64_t& v, const char* what) {
        if (pos_ >= lines_.size()) return fail(std::string("missing ") + what), false;
        auto n = number_of(lines_[pos_]);
        if (!n) return fail(std::string("not a number: ") + what), false;
        v = *n;
        ++pos_;
        return true;
    }

    bool read_devices(DesignFile& d) {
        std::string model;
        while (pos_ < lines_.size() && !is_marker(lines_[pos_])) {
            const std::string& line = lines_[pos_];
            if (line.size() >= 2 && line.front() == '<' && line.back() == '>') {
                model = line.substr(1, line.size() - 2);
                ++pos_;
            } else if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
                if (model.empty()) return fail("a device before any model line"), false;
                DesignDevice dev;
                dev.model = model;
                dev.host = line.substr(1, line.size() - 2);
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
        if (pos_ + 11 > lines_.size()) return fail("incomplete interface record"), false;
        DesignInterface i;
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
        if (i.name.empty()) return fail("an interface without a name"), false;
        dev.interfaces.push_back(std::move(i));
        return true;
    }

    bool read_counters(DesignFile& d) {
        std::array<int, 3> c{};
        for (int& v : c) {
            std::int64_t n = 0;
            if (!take_number(n, "counter")) return false;
            if (n < 0 || n > 32767) return fail("counter out of range"), false;
            v = static_cast<int>(n);
        }
        d.counters = c;
        return true;
    }

    void read_description(DesignFile& d) {
        std::vector<std::string> text;
        while (pos_ < lines_.size() && lines_[pos_] != kConnectors) text.push_back(lines_[pos_++]);
        d.description = join_crlf(text);
    }

    bool read_cables(DesignFile& d) {
        while (pos_ < lines_.size()) {
            std::array<std::int64_t, 5> v{};
            for (auto& n : v)
                if (!take_number(n, "cable value")) return false;
            d.cables.push_back({static_cast<int>(v[0]), static_cast<int>(v[1]),
                                static_cast<int>(v[2]), static_cast<int>(v[3]), v[4]});
        }
        return true;
    }

    const std::vector<std::string>& lines_;
    std::string& error_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::string> design_file_lines(const DesignFile& design) {
    std::vector<std::string> out;
    const std::string* model = nullptr;
    for (const DesignDevice& dev : design.devices) {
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
    const auto counters = design.counters.value_or(std::array<int, 3>{});
    for (int c : counters) out.push_back(number_line(c));
    out.emplace_back(kDescription);
    const std::string description = replace_all(design.description.value_or(""), "\r\n", "\n");
    for (auto piece : split(description, '\n')) {
        // A description line that reads as the cable marker would end the
        // description early: it is written with a blank in front.
        if (piece == kConnectors)
            out.push_back(" " + std::string(piece));
        else
            out.emplace_back(piece);
    }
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

std::optional<DesignFile> parse_design_file(const std::vector<std::string>& lines,
                                            std::string& error) {
    return Reader(lines, error).read();
}

std::string design_consistency_error(const DesignFile& design) {
    std::set<std::string> hosts;
    struct End {
        std::string host, iface, far_host, far_iface;
    };
    std::map<int, std::vector<End>> cables;
    for (const DesignDevice& dev : design.devices) {
        if (dev.host.empty()) return "a device without a host name";
        if (!hosts.insert(to_lower(dev.host)).second) return "host name " + dev.host + " twice";
        std::set<std::string> names;
        for (const DesignInterface& i : dev.interfaces) {
            if (!names.insert(to_lower(i.name)).second)
                return "interface " + i.name + " of " + dev.host + " twice";
            if (i.cable < 0) return "a negative cable number";
            if (i.connected != (i.cable > 0))
                return "interface " + i.name + " of " + dev.host + " is half connected";
            if (i.cable > 0)
                cables[i.cable].push_back({to_lower(dev.host), to_lower(i.name),
                                           to_lower(i.far_host), to_lower(i.far_interface)});
        }
    }
    if (cables.size() != design.cables.size())
        return "the interfaces name " + std::to_string(cables.size()) + " cables, the file draws " +
               std::to_string(design.cables.size());
    int expected = 1;
    for (const auto& [number, ends] : cables) {
        if (number != expected++) return "cable numbers have a gap";
        if (ends.size() != 2) return "cable " + std::to_string(number) + " has not two ends";
        const End& a = ends[0];
        const End& b = ends[1];
        if (a.far_host != b.host || a.far_iface != b.iface || b.far_host != a.host ||
            b.far_iface != a.iface || a.host == b.host)
            return "the ends of cable " + std::to_string(number) + " do not name each other";
    }
    return {};
}

}  // namespace trallis::designer
