/*
 * Draws a lab network as a picture for the manual. read_network builds a Network from a table
 * dump: devices placed by their hot spots, ports, addresses and cables. apply_notes lets the
 * manual's %address and %port notes replace addresses and add ports without a cable. lay_out turns
 * the Network into a NetworkPicture in a fixed order: cable lines, open port lines, device names,
 * cut names, then addresses and port labels, which also set the picture's size. draw_network
 * renders the result with Cairo, and write_network_jpeg writes it as a JPEG. with_port_points
 * places the labels again at another font size.
 */
#include "network_picture.h"

#include <cairo.h>
#include <jpeglib.h>
#include <pango/pangocairo.h>

#include <csetjmp>
#include <cstdio>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "designer/name_fitting.h"
#include "platform/database.h"
#include "platform/text_file.h"
#include "routing/subnet_arithmetic.h"
#include "shell/hotspots.h"
#include "simulation/model_limits.h"
#include "store/table_dump.h"

namespace trallis::labdocs {

namespace {

// The picture's scale: 15 twips to a pixel.
constexpr int kTwipsPerPixel = 15;
// Added beyond the rightmost and lowest content to give the picture's width and height.
constexpr int kMarginPixels = 40;

// Geometry from the device's hot spot, as a square of side size whose top-left corner is (x, y).
struct Device {
    std::string name;
    DeviceKind kind = DeviceKind::Router;
    double x = 0, y = 0, size = 0;  // box in pixels
    double cx() const { return x + size / 2; }
    double cy() const { return y + size / 2; }
};

struct Cable {
    std::string from, from_port, to, to_port;
};

using Box = PictureBox;

using PortName = std::pair<std::string, std::string>;  // device, port

// ports lists every interface the dump names, with or without a cable. addresses is keyed by
// (device, port). open_ports comes only from notes.
struct Network {
    std::vector<Device> devices;
    std::vector<Cable> cables;
    std::set<PortName> ports;
    std::map<PortName, std::string> addresses;  // "10.0.12.1/24"
    std::vector<PortName> open_ports;
};

// Linear search by table name. It returns null when the dump has no such section, and callers then
// skip that part.
const DumpSection* section(const TableDump& dump, std::string_view table) {
    for (const auto& s : dump.sections)
        if (s.table == table) return &s;
    return nullptr;
}

// The kind of a model from its model_limits row; none for a model the table
// does not know.
std::optional<DeviceKind> kind_of(Database& db, const std::string& model) {
    const std::optional<ModelLimits> limits = model_limits(db, model);
    if (!limits) return std::nullopt;
    return limits->kind;
}

// The schema and then the model rows must be loaded before the dump is read and before kind_of
// looks up models. The dump file is read twice: once through the database for its tables, once as
// lines for its hot spots.
bool read_network(const std::filesystem::path& dump_file, const std::filesystem::path& schema,
                  const std::filesystem::path& model_rows, Network& net, std::string& error) {
    auto db = Database::open_or_create(":memory:");
    db->exec_script(read_text_strict(schema));
    db->exec_script(read_text_strict(model_rows));
    const auto dump = read_table_dump(*db, dump_file);
    if (!dump) {
        error = dump.failure().reason;
        return false;
    }
    const auto lines = read_lines_strict(dump_file);
    const auto spots = read_hotspots(lines);
    // dev_names maps a device number (column 0) to its name (column 1).
    std::map<std::string, std::string> names_by_num;
    if (const auto* names = section(*dump, "dev_names"))
        for (const auto& row : names->rows) names_by_num[row[0]] = row[1];
    if (const auto* models = section(*dump, "devmodel_info")) {
        // devmodel_info rows carry the device name in column 1 and its model in column 2.
        for (const auto& row : models->rows) {
            const std::optional<DeviceKind> kind = kind_of(*db, row[2]);
            if (!kind) {
                error =
                    dump_file.string() + ": device " + row[1] + " has the unknown model " + row[2];
                return false;
            }
            Device d{row[1], *kind};
            bool placed = false;
            // When several hot spots match, the last one wins. A 600 by 450 twip spot at left 1500
            // gives x = 100 and size = min(40, 30) = 30 pixels.
            for (const HotSpot& s : spots) {
                if (hotspot_device(lines, s.number) != d.name) continue;
                d.x = static_cast<double>(s.left) / kTwipsPerPixel;
                d.y = static_cast<double>(s.top) / kTwipsPerPixel;
                d.size = static_cast<double>(std::min(s.width, s.height)) / kTwipsPerPixel;
                placed = true;
            }
            if (!placed) {
                error = dump_file.string() + ": device " + d.name + " has no hot spot";
                return false;
            }
            net.devices.push_back(d);
        }
    }
    if (const auto* ifaces = section(*dump, "interface_details_pmt")) {
        for (const auto& row : ifaces->rows) {
            // Columns: 0 name, 1 interface_ip, 3 interface_mask, 4 next_dev,
            // 5 next_interface_name, 10 dev_num.
            const std::string& self = names_by_num[row[10]];
            if (self.empty()) continue;
            net.ports.emplace(self, row[0]);
            if (is_address_value(row[1]) && prefix_length(row[3]))
                net.addresses[{self, row[0]}] =
                    row[1] + "/" + std::to_string(*prefix_length(row[3]));
            // A port whose next device is "UA" or "NA" has no cable but stays in ports.
            if (row[4] == "UA" || row[4] == "NA") continue;
            // Each cable stands twice, once from each end: draw it once.
            if (self > row[4]) continue;
            net.cables.push_back(Cable{self, row[0], row[4], row[5]});
        }
    }
    return true;
}

// The network's addresses and open ports as the notes have them.
bool apply_notes(const PictureNotes& notes, Network& net, std::string& error) {
    // Cabled ports are gathered first, so a %port note naming one of them can be refused. Errors
    // here carry no file name; lay_out_network adds the dump path.
    std::set<PortName> cabled;
    for (const Cable& c : net.cables) {
        cabled.emplace(c.from, c.from_port);
        cabled.emplace(c.to, c.to_port);
    }
    for (const PortAddress& a : notes.set) {
        const auto slash = a.address.find('/');
        if (!net.ports.count({a.device, a.port})) {
            error = a.device + " has no port " + a.port;
            return false;
        }
        if (slash == std::string::npos || !parse_address(a.address.substr(0, slash)) ||
            !prefix_length(a.address.substr(slash + 1))) {
            error = a.address + " is no address/length";
            return false;
        }
        // A note replaces any address the dump gave that port.
        net.addresses[{a.device, a.port}] = a.address;
    }
    for (const auto& port : notes.open_ports) {
        if (!net.ports.count(port) || cabled.count(port)) {
            error = port.first + " has no port " + port.second + " without a cable";
            return false;
        }
        net.open_ports.push_back(port);
    }
    return true;
}

// "10.0.12.0/24" for "10.0.12.1/24".
std::string subnet_of(const std::string& address) {
    const auto slash = address.find('/');
    const auto octets = parse_address(address.substr(0, slash));
    const auto length = prefix_length(address.substr(slash + 1));
    if (!octets || !length) return address;
    const auto mask = parse_address(con_bits_toipadd_format(*length));
    std::string out;
    for (std::size_t i = 0; i < 4; ++i)
        out += (i ? "." : "") + std::to_string((*octets)[i] & (*mask)[i]);
    return out + "/" + std::to_string(*length);
}

// The first device with that name, or null.
const Device* find(const Network& net, const std::string& name) {
    for (const auto& d : net.devices)
        if (d.name == name) return &d;
    return nullptr;
}

// The caller owns the returned layout and must release it with g_object_unref.
PangoLayout* text_layout(cairo_t* cr, const std::string& text, const char* font) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* fd = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

constexpr const char* kNameFont = "DejaVu Sans Bold 10";

// The size a text takes in pixels.
std::pair<double, double> text_size(cairo_t* cr, const std::string& text, const char* font) {
    PangoLayout* layout = text_layout(cr, text, font);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    return {w, h};
}

using designer::boxes_meet;
using designer::grown;
using designer::line_crosses;

// What a device's symbol covers of its square (see the draw_ functions).
Box symbol_box(const Device& d) {
    switch (d.kind) {
        case DeviceKind::Router: return Box{d.x, d.cy() - d.size * 0.31, d.size, d.size * 0.62};
        case DeviceKind::Switch: return Box{d.x, d.cy() - d.size * 0.25, d.size, d.size * 0.5};
        case DeviceKind::Pc:
            return Box{d.cx() - d.size * 0.4, d.y + d.size * 0.1, d.size * 0.8, d.size * 0.77};
    }
    return Box{d.x, d.y, d.size, d.size};
}

PictureLine cable_line(const Device& a, const Device& b) {
    return {a.cx(), a.cy(), b.cx(), b.cy()};
}

// The host name goes below the symbol, or where no cable crosses it: above,
// right or left of it.
Box place_name(const Box& symbol, double w, double h, const std::vector<PictureLine>& cables,
               const std::vector<Box>& symbols) {
    // Candidates are tried in order (below, above, right, left), skipping any that would start at
    // a negative coordinate. When none is free of cables and symbols, the name goes below anyway.
    const double cx = symbol.x + symbol.w / 2, cy = symbol.y + symbol.h / 2;
    const Box candidates[] = {
        {cx - w / 2, symbol.y + symbol.h + 3, w, h},
        {cx - w / 2, symbol.y - h - 3, w, h},
        {symbol.x + symbol.w + 5, cy - h / 2, w, h},
        {symbol.x - w - 5, cy - h / 2, w, h},
    };
    for (const Box& box : candidates) {
        if (box.x < 0 || box.y < 0) continue;
        const bool crossed = std::any_of(cables.begin(), cables.end(), [&](const PictureLine& l) {
            return line_crosses(l, grown(box, 2));
        });
        const bool covers = std::any_of(symbols.begin(), symbols.end(),
                                        [&](const Box& s) { return boxes_meet(box, s, 2); });
        if (!crossed && !covers) return box;
    }
    return candidates[0];
}

// For 7.5 points this gives "DejaVu Sans 7.5", a Pango font description.
std::string port_font(double points) {
    std::ostringstream font;
    font << "DejaVu Sans " << points;
    return font.str();
}

Box centred(double cx, double cy, double w, double h) { return Box{cx - w / 2, cy - h / 2, w, h}; }

// Clear means not reaching left of or above the picture's origin and keeping 2 pixels from every
// taken box.
bool clear_of(const designer::LabelScene& scene, const Box& b) {
    return b.x >= 0 && b.y >= 0 &&
           std::none_of(scene.taken.begin(), scene.taken.end(),
                        [&](const Box& t) { return boxes_meet(b, t, 2); });
}

// except lets a label sit on its own cable. Passing scene.cables.size() matches no index, so every
// cable counts.
bool crossed(const designer::LabelScene& scene, const Box& b, std::size_t except) {
    for (std::size_t i = 0; i < scene.cables.size(); ++i)
        if (i != except && line_crosses(scene.cables[i], grown(b, 1))) return true;
    return false;
}

// A cable's subnet: on the cable, as near its middle as is clear, crossed
// by no other cable if it can be; else beside it; else at its middle.
Box place_midway(const designer::LabelScene& scene, std::size_t own, double w, double h) {
    // The length is held at 1 or more so that a cable with both ends at one point doesn't divide
    // by zero. Boxes are tried outward from the middle in 2-pixel steps, alternating direction.
    // The first pass also needs no other cable crossing; the second allows one.
    const PictureLine& l = scene.cables[own];
    const double length = std::max(std::hypot(l.x2 - l.x1, l.y2 - l.y1), 1.0);
    const double ux = (l.x2 - l.x1) / length, uy = (l.y2 - l.y1) / length;
    const double mx = (l.x1 + l.x2) / 2, my = (l.y1 + l.y2) / 2;
    for (const bool strict : {true, false})
        for (double off = 0; off <= length / 2; off += 2)
            for (const double sign : {1.0, -1.0}) {
                const Box b = centred(mx + sign * off * ux, my + sign * off * uy, w, h);
                if (clear_of(scene, b) && !(strict && crossed(scene, b, own))) return b;
            }
    // Beside it: nearest the cable first, then nearest its middle.
    const double touching = (std::abs(uy) * w + std::abs(ux) * h) / 2 + 1;
    for (double beside = touching; beside <= touching + 4 * h; beside += 2)
        for (double off = 0; off <= length / 4; off += 2)
            for (const double sign : {1.0, -1.0})
                for (const double side : {-1.0, 1.0}) {
                    const Box b = centred(mx + sign * off * ux - side * uy * beside,
                                          my + sign * off * uy + side * ux * beside, w, h);
                    if (clear_of(scene, b) && !crossed(scene, b, own)) return b;
                }
    return centred(mx, my, w, h);
}

// Two addresses stand at least this far apart, so that they never read as
// one line.
constexpr double kAddressGap = 16;

// Where a PC's address stands first: centred under the PC's name.
Box under_name(const PictureDevice& d, double w, double h) {
    return Box{d.label.x + d.label.w / 2 - w / 2, d.label.y + d.label.h + 3, w, h};
}

// A PC's address: under its name, moved sideways by `lean` first and then
// as little as clears it of what stands there, as far as keeps it under the
// PC; else above, right or left of the PC and its name, crossed by no
// cable; else the nearest clear place around it.
Box place_by_device(const designer::LabelScene& scene, const std::vector<Box>& addresses,
                    const PictureDevice& d, double w, double h, double lean) {
    // The box around the PC's symbol and name together, used for the fallback places.
    const double left = std::min(d.symbol.x, d.label.x), top = std::min(d.symbol.y, d.label.y);
    const double right = std::max(d.symbol.x + d.symbol.w, d.label.x + d.label.w);
    const double bottom = std::max(d.symbol.y + d.symbol.h, d.label.y + d.label.h);
    const double cx = (left + right) / 2, cy = (top + bottom) / 2;
    // A place is free when it is clear of taken boxes, crossed by no cable at all, and at least
    // kAddressGap from every address already placed.
    const auto free = [&](const Box& b) {
        return clear_of(scene, b) && !crossed(scene, b, scene.cables.size()) &&
               std::none_of(addresses.begin(), addresses.end(),
                            [&](const Box& a) { return boxes_meet(a, b, kAddressGap); });
    };
    const Box under = under_name(d, w, h);
    // The shifts tried are lean, lean + 1, lean − 1, lean + 2 and so on, and any shift beyond half
    // the symbol's width is skipped. With lean −5 and a 40-pixel symbol that allows −20 to 20.
    for (double off = 0; off <= d.symbol.w; off += 1)
        for (const double sign : {1.0, -1.0}) {
            const double shift = lean + sign * off;
            if (std::abs(shift) > d.symbol.w / 2) continue;
            const Box b{under.x + shift, under.y, w, h};
            if (free(b)) return b;
        }
    const Box candidates[] = {
        {cx - w / 2, top - h - 3, w, h},
        {right + 4, cy - h / 2, w, h},
        {left - w - 4, cy - h / 2, w, h},
    };
    for (const Box& b : candidates)
        if (free(b)) return b;
    // Rings 4 to 200 pixels beyond the device's half-extents, each tried at 24 angles 15 degrees
    // apart.
    for (double r = 4; r <= 200; r += 4)
        for (int k = 0; k < 24; ++k) {
            const double a = 2 * M_PI * k / 24;
            const Box b = centred(cx + (r + (right - left) / 2) * std::cos(a),
                                  cy + (r + (bottom - top) / 2) * std::sin(a), w, h);
            if (free(b)) return b;
        }
    return under;
}

// Places every port label, cable by cable, each end in turn: on its own
// cable, clear of the symbols, the names and the labels placed before it;
// then the addresses, clear of all those. The picture's size follows what
// it holds.
void place_port_labels(NetworkPicture& pic,
                       const std::vector<std::pair<std::string, std::string>>& ports) {
    // The 1×1 surface exists only to measure text, and it is destroyed before the size is worked
    // out.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    const std::string font = port_font(pic.port_points);
    designer::LabelScene start;
    start.cables = pic.cables;
    for (const PictureDevice& pd : pic.devices) start.taken.push_back(pd.symbol);
    for (const PictureDevice& pd : pic.devices) start.taken.push_back(pd.label);
    designer::LabelField field(std::move(start));
    const designer::LabelScene& scene = field.scene();
    pic.labels.clear();
    for (std::size_t index = 0; index < ports.size(); ++index) {
        for (const bool second : {false, true}) {
            const std::string& port = second ? ports[index].second : ports[index].first;
            if (port.empty()) continue;  // the open end of a port without a cable
            const auto [w, h] = text_size(measure, port, font.c_str());
            // Four pixels wider than the text, since it is drawn 2 pixels in from the box's left
            // edge. Each placed label is added as taken, so labels placed later avoid it.
            const Box box = field.place(index, second, w + 4, h);
            field.add_taken(box);
            pic.labels.push_back(PortLabel{port, box, index, second});
        }
    }
    // Two PCs' addresses that would stand too near each other under their
    // names lean apart, each by half the room that is missing.
    std::vector<Box> first(pic.addresses.size());
    std::vector<double> lean(pic.addresses.size(), 0);
    for (std::size_t i = 0; i < pic.addresses.size(); ++i) {
        const auto [w, h] = text_size(measure, pic.addresses[i].text, font.c_str());
        first[i] = under_name(pic.devices[pic.addresses[i].device], w + 4, h);
    }
    for (std::size_t i = 0; i < pic.addresses.size(); ++i)
        for (std::size_t j = 0; j < pic.addresses.size(); ++j) {
            if (!pic.addresses[i].of_device || !pic.addresses[j].of_device) continue;
            const Box& left = first[i];
            const Box& right = first[j];
            // Only boxes on the same row count, with i to the left. Left at x 100 and width 80
            // with right at x 190 gives missing = 100 + 80 + 16 − 190 = 6, so the left leans −3.5
            // and the right +3.5.
            if (std::abs(left.y - right.y) > 0.5 || left.x >= right.x) continue;
            const double missing = left.x + left.w + kAddressGap - right.x;
            if (missing <= 0) continue;
            // min and max keep the strongest lean when an address has more than one neighbour.
            lean[i] = std::min(lean[i], -missing / 2 - 0.5);
            lean[j] = std::max(lean[j], missing / 2 + 0.5);
        }
    std::vector<Box> addresses;
    // Addresses are placed in order, and each one keeps clear of those placed before it.
    for (std::size_t i = 0; i < pic.addresses.size(); ++i) {
        AddressLabel& a = pic.addresses[i];
        a.box = a.of_device ? place_by_device(scene, addresses, pic.devices[a.device],
                                              first[i].w, first[i].h, lean[i])
                            : place_midway(scene, a.cable, first[i].w, first[i].h);
        field.add_taken(a.box);
        addresses.push_back(a.box);
    }
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    // The picture reaches the furthest edge of the scene's boxes and of every cable end, cut to a
    // whole pixel, plus the margin.
    double right = 0, bottom = 0;
    for (const Box& b : scene.taken) {
        right = std::max(right, b.x + b.w);
        bottom = std::max(bottom, b.y + b.h);
    }
    for (const PictureLine& l : pic.cables) {
        right = std::max({right, l.x1, l.x2});
        bottom = std::max({bottom, l.y1, l.y2});
    }
    pic.width = static_cast<int>(right) + kMarginPixels;
    pic.height = static_cast<int>(bottom) + kMarginPixels;
}

// The port names of each cable of the picture, its first end's and its
// second end's.
std::vector<std::pair<std::string, std::string>> cable_ports(const NetworkPicture& pic) {
    std::vector<std::pair<std::string, std::string>> ports(pic.cables.size());
    for (const PortLabel& l : pic.labels)
        (l.at_second_end ? ports[l.cable].second : ports[l.cable].first) = l.text;
    return ports;
}

// The open line of a port without a cable: out of its device, away from the
// rest of the network where that is free, crossing no other cable or device.
PictureLine open_port_line(const Device& d, const Network& net,
                           const std::vector<PictureLine>& lines) {
    // The mean centre of all devices. A device standing exactly on it gets atan2(0, 0) = 0,
    // pointing right.
    double mx = 0, my = 0;
    for (const Device& other : net.devices) {
        mx += other.cx() / static_cast<double>(net.devices.size());
        my += other.cy() / static_cast<double>(net.devices.size());
    }
    const double away = std::atan2(d.cy() - my, d.cx() - mx);
    const double length = d.size * 1.5;
    std::vector<double> angles;
    // Angles alternate on both sides of the way out, growing by π/8: away, away − π/8, away + π/8,
    // and so on up to away − π.
    for (int k = 0; k < 16; ++k)
        angles.push_back(away + (k % 2 ? -1 : 1) * ((k + 1) / 2) * M_PI / 8);
    for (const double a : angles) {
        const PictureLine l{d.cx(), d.cy(), d.cx() + length * std::cos(a),
                            d.cy() + length * std::sin(a)};
        // The 60 by 20 area around the open end where the port's label will stand. It must not
        // reach a negative coordinate.
        const Box end{l.x2 - 30, l.y2 - 10, 60, 20};
        if (end.x < 0 || end.y < 0) continue;
        bool free = true;
        for (const PictureLine& other : lines) free = free && !line_crosses(other, end);
        // The port's label goes at the open end, clear of every symbol.
        for (const Device& other : net.devices) {
            const Box sym = symbol_box(other);
            // The line may leave its own symbol but must not pass through any other symbol grown
            // by 4 pixels.
            free = free && !boxes_meet(end, sym, 4) &&
                   (&other == &d || !line_crosses(l, grown(sym, 4)));
        }
        if (free) return l;
    }
    // With no free angle, the line goes straight away from the centre.
    return PictureLine{d.cx(), d.cy(), d.cx() + length * std::cos(away),
                       d.cy() + length * std::sin(away)};
}

// The addresses the picture shows: each cable's subnet, from an end that
// is no PC, and each PC's own address.
void add_addresses(const Network& net, NetworkPicture& pic,
                   const std::vector<std::pair<std::size_t, std::size_t>>& ends) {
    std::set<std::size_t> pcs;
    for (std::size_t c = 0; c < ends.size(); ++c) {
        bool written = false;
        for (const std::size_t e : {ends[c].first, ends[c].second}) {
            const Device& d = net.devices[e];
            const std::string& port =
                e == ends[c].first ? net.cables[c].from_port : net.cables[c].to_port;
            const auto address = net.addresses.find({d.name, port});
            if (address == net.addresses.end()) continue;
            if (d.kind == DeviceKind::Pc) {
                if (pcs.insert(e).second)
                    pic.addresses.push_back(AddressLabel{address->second, {}, c, true, e});
            } else if (!written) {
                pic.addresses.push_back(AddressLabel{subnet_of(address->second), {}, c, false, 0});
                written = true;
            }
        }
    }
}

// Each name that would run into a symbol or a name standing to its right on
// its line (short of the designer's gap before it) is cut as the designer
// cuts names, and so told apart from the others; it keeps its left edge.
// The picture grows to hold what it shows, so its edge bounds no name.
void fit_names(NetworkPicture& pic, cairo_t* measure) {
    using designer::kNameGap;
    std::vector<std::string> names;
    std::vector<double> rooms;
    for (const PictureDevice& d : pic.devices) {
        // Room shrinks to the gap before the nearest symbol or name that starts to the right and
        // overlaps the label vertically, less kNameGap.
        double room = d.label.w;
        for (const PictureDevice& o : pic.devices) {
            if (&o == &d) continue;
            for (const Box& b : {o.symbol, o.label})
                if (b.x > d.label.x && b.y < d.label.y + d.label.h && d.label.y < b.y + b.h)
                    room = std::min(room, b.x - d.label.x - kNameGap);
        }
        names.push_back(d.name);
        rooms.push_back(room);
    }
    const auto width = [&](std::string_view text) {
        return text_size(measure, std::string(text), kNameFont).first;
    };
    const std::vector<std::string> printed = designer::fitted_names(names, rooms, width);
    for (std::size_t i = 0; i < pic.devices.size(); ++i) {
        PictureDevice& d = pic.devices[i];
        d.printed = printed[i];
        // Only a cut name gets a new width. x is kept, so the label keeps its left edge.
        if (d.printed != d.name) d.label.w = width(d.printed);
    }
}

// The order matters. Cables, including open port lines, come before names so place_name can avoid
// them. Open port lines come after all cabled lines, because draw_network treats the last
// open_ports lines as open. Addresses come before place_port_labels, which places them. index_of
// gives a device's position in net.devices, which matches pic.devices.
NetworkPicture lay_out(const Network& net, bool with_addresses) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    NetworkPicture pic;
    std::vector<Box> symbols;
    for (const Device& d : net.devices) {
        // spot keeps the whole hot spot square, which draw_network uses to draw the symbol.
        PictureDevice pd{d.name, d.kind, Box{d.x, d.y, d.size, d.size}, symbol_box(d), {}};
        symbols.push_back(pd.symbol);
        pic.devices.push_back(pd);
    }
    std::vector<std::pair<std::string, std::string>> ports;
    std::vector<std::pair<std::size_t, std::size_t>> ends;  // device indexes of each cable
    const auto index_of = [&](const Device* d) {
        return static_cast<std::size_t>(d - net.devices.data());
    };
    for (const Cable& c : net.cables) {
        const Device* a = find(net, c.from);
        const Device* b = find(net, c.to);
        if (!a || !b) continue;
        pic.cables.push_back(cable_line(*a, *b));
        ports.emplace_back(c.from_port, c.to_port);
        ends.emplace_back(index_of(a), index_of(b));
    }
    for (const auto& [device, port] : net.open_ports) {
        const Device* d = find(net, device);
        if (!d) continue;
        pic.cables.push_back(open_port_line(*d, net, pic.cables));
        // The first end is left empty so that only the open end gets a label.
        ports.emplace_back("", port);
        ++pic.open_ports;
    }
    for (PictureDevice& pd : pic.devices) {
        const auto [w, h] = text_size(measure, pd.name, kNameFont);
        pd.label = place_name(pd.symbol, w, h, pic.cables, symbols);
    }
    fit_names(pic, measure);
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    if (with_addresses) add_addresses(net, pic, ends);
    place_port_labels(pic, ports);
    return pic;
}

// The ellipse path is built under the 0.62 scale inside save and restore, so the outline is
// stroked 2 pixels wide at full scale. The four strokes at 45, 135, 225 and 315 degrees run from
// 0.2 to 0.7 of the radius, squashed vertically like the ellipse.
void draw_router(cairo_t* cr, const Device& d) {
    const double r = d.size / 2;
    cairo_save(cr);
    cairo_translate(cr, d.cx(), d.cy());
    cairo_scale(cr, 1.0, 0.62);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_set_source_rgb(cr, 0.16, 0.38, 0.68);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.05, 0.16, 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Four arrows: routes in every direction.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2.2);
    for (int i = 0; i < 4; ++i) {
        const double a = M_PI / 4 + i * M_PI / 2;
        const double dx = std::cos(a), dy = std::sin(a) * 0.62;
        cairo_move_to(cr, d.cx() + dx * r * 0.2, d.cy() + dy * r * 0.2);
        cairo_line_to(cr, d.cx() + dx * r * 0.7, d.cy() + dy * r * 0.7);
        cairo_stroke(cr);
    }
}

// The two strokes sit at 32% and 68% of the band's height. The upper one's head is at the right
// end and the lower one's at the left, each drawn 6 pixels back and 4 to either side.
void draw_switch(cairo_t* cr, const Device& d) {
    const double h = d.size * 0.5;
    const double top = d.cy() - h / 2;
    cairo_rectangle(cr, d.x, top, d.size, h);
    cairo_set_source_rgb(cr, 0.18, 0.55, 0.34);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.06, 0.28, 0.15);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Opposed arrows: frames switched both ways.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_set_line_width(cr, 2.2);
    for (int i = 0; i < 2; ++i) {
        const double y = top + h * (i == 0 ? 0.32 : 0.68);
        cairo_move_to(cr, d.x + d.size * 0.2, y);
        cairo_line_to(cr, d.x + d.size * 0.8, y);
        cairo_stroke(cr);
        const double tip = i == 0 ? d.x + d.size * 0.8 : d.x + d.size * 0.2;
        const double back = i == 0 ? -6 : 6;
        cairo_move_to(cr, tip + back, y - 4);
        cairo_line_to(cr, tip, y);
        cairo_line_to(cr, tip + back, y + 4);
        cairo_stroke(cr);
    }
}

// The screen is 0.8 by 0.55 of the size. The stand's foot is filled with the outline colour, and
// the neck joins the screen to the foot.
void draw_pc(cairo_t* cr, const Device& d) {
    const double w = d.size * 0.8, h = d.size * 0.55;
    const double left = d.cx() - w / 2, top = d.y + d.size * 0.1;
    cairo_rectangle(cr, left, top, w, h);
    cairo_set_source_rgb(cr, 0.85, 0.89, 0.95);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0.25, 0.25, 0.3);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_rectangle(cr, d.cx() - d.size * 0.3, top + h + d.size * 0.12, d.size * 0.6, d.size * 0.1);
    cairo_fill(cr);
    cairo_move_to(cr, d.cx(), top + h);
    cairo_line_to(cr, d.cx(), top + h + d.size * 0.12);
    cairo_stroke(cr);
}

// (x, y) is the top-left of the text's layout.
void show_text(cairo_t* cr, const std::string& text, const char* font, double x, double y) {
    PangoLayout* layout = text_layout(cr, text, font);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    // Showing a layout leaves a current point; the next shape must not join it.
    cairo_new_path(cr);
}

// Writes an RGB24 image as JPEG. libjpeg reports a failure through
// error_exit, which must not return: it jumps back here.
struct JpegFailure {
    // manager must stay the first member: libjpeg is handed its address, and jpeg_failed casts
    // that back to the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void jpeg_failed(j_common_ptr info) {
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->back, 1);
}

// setjmp is set before any libjpeg call, so a failure anywhere after it comes back here to destroy
// the compressor and report libjpeg's message. Each 32-bit RGB24 pixel 0x00336699 becomes the
// bytes 0x33, 0x66, 0x99. Rows are addressed by stride, which may exceed four bytes per pixel.
bool write_jpeg(cairo_surface_t* image, FILE* file, std::string& error) {
    const int width = cairo_image_surface_get_width(image);
    const int height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    jpeg_compress_struct info{};
    JpegFailure failure{};
    info.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = jpeg_failed;
    if (setjmp(failure.back)) {
        jpeg_destroy_compress(&info);
        error = failure.message;
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Thin lines and small text: a high quality keeps them free of smudges.
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        const auto* pixels =
            reinterpret_cast<const std::uint32_t*>(data + info.next_scanline * stride);
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<unsigned char>(pixels[x] >> 16);
            row[3 * x + 1] = static_cast<unsigned char>(pixels[x] >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(pixels[x]);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

// Re-places the port labels and the addresses at the new font size from a copy, and recomputes
// width and height. The input picture is left as it was.
NetworkPicture with_port_points(const NetworkPicture& picture, double points) {
    NetworkPicture pic = picture;
    pic.port_points = points;
    place_port_labels(pic, cable_ports(picture));
    return pic;
}

std::optional<NetworkPicture> lay_out_network(const std::filesystem::path& dump,
                                              const std::filesystem::path& schema,
                                              const std::filesystem::path& models,
                                              std::string& error, const PictureNotes* notes) {
    Network net;
    if (!read_network(dump, schema, models, net, error)) return std::nullopt;
    // Addresses are laid out only when notes are given, even empty ones. Without notes the picture
    // shows no addresses and no open ports.
    if (notes && !apply_notes(*notes, net, error)) {
        error = dump.string() + ": " + error;
        return std::nullopt;
    }
    return lay_out(net, notes != nullptr);
}

void draw_network(cairo_t* cr, const NetworkPicture& pic) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
    cairo_set_line_width(cr, 2);
    // Open port lines are the last open_ports entries of cables, as lay_out adds them.
    const std::size_t cabled = pic.cables.size() - pic.open_ports;
    for (std::size_t c = 0; c < pic.cables.size(); ++c) {
        const PictureLine& l = pic.cables[c];
        // A port without a cable: a dashed line, its name framed at its end.
        const double dash[] = {4, 3};
        // The dash is cleared after every stroke so that only open port lines are dashed.
        if (c >= cabled) cairo_set_dash(cr, dash, 2, 0);
        cairo_move_to(cr, l.x1, l.y1);
        cairo_line_to(cr, l.x2, l.y2);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    const std::string font = port_font(pic.port_points);
    // Each label's box is filled white first, blanking the cable beneath it. Labels at open ports
    // also get a frame.
    for (const PortLabel& l : pic.labels) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, l.box.x, l.box.y, l.box.w, l.box.h);
        cairo_fill(cr);
        if (l.cable >= cabled) {
            cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
            cairo_rectangle(cr, l.box.x, l.box.y, l.box.w, l.box.h);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
        }
        cairo_set_source_rgb(cr, 0.55, 0.1, 0.1);
        show_text(cr, l.text, font.c_str(), l.box.x + 2, l.box.y);
    }
    for (const AddressLabel& a : pic.addresses) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, a.box.x, a.box.y, a.box.w, a.box.h);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.25, 0.6);
        show_text(cr, a.text, font.c_str(), a.box.x + 2, a.box.y);
    }
    // Devices go last, so their symbols cover the cable ends meeting at their centres.
    for (const PictureDevice& pd : pic.devices) {
        const Device d{pd.name, pd.kind, pd.spot.x, pd.spot.y, pd.spot.w};
        switch (d.kind) {
        case DeviceKind::Router: draw_router(cr, d); break;
        case DeviceKind::Switch: draw_switch(cr, d); break;
        case DeviceKind::Pc: draw_pc(cr, d); break;
        }
        // Clears what is left of the symbol's path so that it doesn't join the name's text.
        cairo_new_path(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        show_text(cr, pd.printed, kNameFont, pd.label.x, pd.label.y);
    }
    cairo_restore(cr);
}

// The caller owns the returned surface and must destroy it. flush makes the drawing visible in the
// surface's data before it is read.
cairo_surface_t* network_image(const NetworkPicture& pic) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, pic.width, pic.height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    draw_network(cr, pic);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    return surface;
}

// The file is closed even when encoding fails. A failing fclose also fails the call, with the
// generic message when libjpeg gave none.
bool write_network_jpeg(const NetworkPicture& pic, const std::filesystem::path& out,
                        std::string& error) {
    FILE* file = std::fopen(out.c_str(), "wb");
    if (!file) {
        error = out.string() + ": cannot be written";
        return false;
    }
    cairo_surface_t* image = network_image(pic);
    std::string why;
    bool ok = write_jpeg(image, file, why);
    cairo_surface_destroy(image);
    ok = std::fclose(file) == 0 && ok;
    if (!ok) error = out.string() + ": " + (why.empty() ? "cannot be written" : why);
    return ok;
}

std::optional<NetworkPicture> write_network_picture(const std::filesystem::path& dump,
                                                    const std::filesystem::path& schema,
                                                    const std::filesystem::path& models,
                                                    const std::filesystem::path& out,
                                                    std::string& error) {
    // Called without notes, so the picture shows neither addresses nor open ports.
    auto pic = lay_out_network(dump, schema, models, error);
    if (!pic || !write_network_jpeg(*pic, out, error)) return std::nullopt;
    return pic;
}

}  // namespace trallis::labdocs
