#include "network_picture.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "platform/database.h"
#include "platform/text_file.h"
#include "shell/hotspots.h"
#include "simulation/model_limits.h"
#include "store/table_dump.h"

namespace trallis::labdocs {

namespace {

// The picture's scale: 15 twips to a pixel.
constexpr int kTwipsPerPixel = 15;
constexpr int kMarginPixels = 40;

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

struct Network {
    std::vector<Device> devices;
    std::vector<Cable> cables;
};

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

bool read_network(const std::filesystem::path& dump_file, const std::filesystem::path& schema,
                  const std::filesystem::path& model_rows, Network& net, std::string& error) {
    auto db = Database::open_or_create(":memory:");
    db->exec_script(read_text(schema));
    db->exec_script(read_text(model_rows));
    const auto dump = read_table_dump(*db, dump_file, &error);
    if (!dump) return false;
    const auto lines = read_lines(dump_file);
    const auto spots = read_hotspots(lines);
    std::map<std::string, std::string> names_by_num;
    if (const auto* names = section(*dump, "dev_names"))
        for (const auto& row : names->rows) names_by_num[row[0]] = row[1];
    if (const auto* models = section(*dump, "devmodel_info")) {
        for (const auto& row : models->rows) {
            const std::optional<DeviceKind> kind = kind_of(*db, row[2]);
            if (!kind) {
                error =
                    dump_file.string() + ": device " + row[1] + " has the unknown model " + row[2];
                return false;
            }
            Device d{row[1], *kind};
            bool placed = false;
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
            // Columns: 0 name, 4 next_dev, 5 next_interface_name, 10 dev_num.
            const std::string& self = names_by_num[row[10]];
            if (row[4] == "UA" || row[4] == "NA" || self.empty()) continue;
            // Each cable stands twice, once from each end: draw it once.
            if (self > row[4]) continue;
            net.cables.push_back(Cable{self, row[0], row[4], row[5]});
        }
    }
    return true;
}

const Device* find(const Network& net, const std::string& name) {
    for (const auto& d : net.devices)
        if (d.name == name) return &d;
    return nullptr;
}

void text_at(cairo_t* cr, const std::string& text, const char* font, double x, double y,
             bool centred) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* fd = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_text(layout, text.c_str(), -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    cairo_move_to(cr, centred ? x - w / 2.0 : x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
}

PangoLayout* label_layout(cairo_t* cr, const std::string& text) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* fd = pango_font_description_from_string("DejaVu Sans 8");
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

bool overlaps(const Box& a, const Box& b, double gap = 0) {
    return a.x < b.x + b.w + gap && b.x < a.x + a.w + gap && a.y < b.y + b.h + gap &&
           b.y < a.y + a.h + gap;
}

// The box a device covers in the picture: its symbol and its name below it.
Box device_box(const Device& d) { return Box{d.x, d.y, d.size, d.size + 16}; }

// Where the label of `port` goes: beside the cable from `self` towards `far`,
// on one side of it, a little way out from the device. The first place along
// the cable (and then on the other side) that is clear of every device and of
// the labels placed so far wins, so the two labels of one cable, and the
// labels of cables that leave one device close together, never overlap.
Box place_label(const Device& self, const Device& far, double w, double h,
                const std::vector<Box>& taken) {
    const double dx = far.cx() - self.cx(), dy = far.cy() - self.cy();
    const double length = std::max(std::hypot(dx, dy), 1.0);
    const double ux = dx / length, uy = dy / length;
    const double nx = -uy, ny = ux;  // the cable's normal
    // How far the box's centre must stand off the cable so the box clears it.
    const double clear = w / 2 * std::abs(nx) + h / 2 * std::abs(ny) + 3;
    Box first{};
    for (int step = 0; step < 12; ++step) {
        for (int s : {1, -1}) {
            const double along = self.size / 2 + 8 + step * 8 + (w / 2) * std::abs(ux) +
                                 (h / 2) * std::abs(uy);
            const double cx = self.cx() + ux * along + nx * s * clear;
            const double cy = self.cy() + uy * along + ny * s * clear;
            const Box box{cx - w / 2, cy - h / 2, w, h};
            if (step == 0 && s == 1) first = box;
            if (box.x < 0 || box.y < 0) continue;
            const bool clash = std::any_of(taken.begin(), taken.end(),
                                           [&](const Box& t) { return overlaps(box, t, 1); });
            if (!clash) return box;
        }
    }
    return first;
}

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

// A port label placed in the picture: its text and its box.
struct Label {
    std::string text;
    Box box;
};

// Places every port label: devices first as obstacles, then the two labels of
// each cable, which land on opposite sides of it since each end looks along
// the cable from its own device.
std::vector<Label> place_labels(cairo_t* cr, const Network& net) {
    std::vector<Box> taken;
    for (const Device& d : net.devices) taken.push_back(device_box(d));
    std::vector<Label> labels;
    for (const Cable& c : net.cables) {
        const Device* a = find(net, c.from);
        const Device* b = find(net, c.to);
        if (!a || !b) continue;
        for (const auto& [self, far, port] :
             {std::tuple{a, b, &c.from_port}, std::tuple{b, a, &c.to_port}}) {
            PangoLayout* layout = label_layout(cr, *port);
            int w = 0, h = 0;
            pango_layout_get_pixel_size(layout, &w, &h);
            g_object_unref(layout);
            const Box box = place_label(*self, *far, w, h, taken);
            taken.push_back(box);
            labels.push_back(Label{*port, box});
        }
    }
    return labels;
}

void draw(cairo_t* cr, const Network& net, const std::vector<Label>& labels, int width,
          int height) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_fill(cr);
    for (const Cable& c : net.cables) {
        const Device* a = find(net, c.from);
        const Device* b = find(net, c.to);
        if (!a || !b) continue;
        cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, a->cx(), a->cy());
        cairo_line_to(cr, b->cx(), b->cy());
        cairo_stroke(cr);
    }
    cairo_set_source_rgb(cr, 0.55, 0.1, 0.1);
    for (const Label& l : labels) {
        PangoLayout* layout = label_layout(cr, l.text);
        cairo_move_to(cr, l.box.x, l.box.y);
        pango_cairo_show_layout(cr, layout);
        g_object_unref(layout);
    }
    for (const Device& d : net.devices) {
        // Showing a label leaves a current point; a shape must not join it.
        cairo_new_path(cr);
        switch (d.kind) {
        case DeviceKind::Router: draw_router(cr, d); break;
        case DeviceKind::Switch: draw_switch(cr, d); break;
        case DeviceKind::Pc: draw_pc(cr, d); break;
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        text_at(cr, d.name, "DejaVu Sans Bold 10", d.cx(), d.y + d.size + 2, true);
    }
    cairo_new_path(cr);
}

// Draws the network into a new image surface large enough for its devices
// and labels; `layout` receives the boxes.
cairo_surface_t* render(const Network& net, NetworkPicture& layout) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    const std::vector<Label> labels = place_labels(measure, net);
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    double right = 0, bottom = 0;
    for (const Device& d : net.devices) {
        const Box box = device_box(d);
        layout.devices.push_back(box);
        right = std::max(right, box.x + box.w);
        bottom = std::max(bottom, box.y + box.h);
    }
    for (const Label& l : labels) {
        layout.labels.push_back(l.box);
        right = std::max(right, l.box.x + l.box.w);
        bottom = std::max(bottom, l.box.y + l.box.h);
    }
    layout.width = static_cast<int>(right) + kMarginPixels;
    layout.height = static_cast<int>(bottom) + kMarginPixels;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, layout.width, layout.height);
    cairo_t* cr = cairo_create(surface);
    draw(cr, net, labels, layout.width, layout.height);
    cairo_destroy(cr);
    return surface;
}

}  // namespace

std::optional<NetworkPicture> write_network_picture(const std::filesystem::path& dump,
                                                    const std::filesystem::path& schema,
                                                    const std::filesystem::path& models,
                                                    const std::filesystem::path& out,
                                                    std::string& error) {
    Network net;
    if (!read_network(dump, schema, models, net, error)) return std::nullopt;
    NetworkPicture layout;
    cairo_surface_t* surface = render(net, layout);
    const cairo_status_t status = cairo_surface_write_to_png(surface, out.c_str());
    cairo_surface_destroy(surface);
    if (status == CAIRO_STATUS_SUCCESS) return layout;
    error = out.string() + ": " + cairo_status_to_string(status);
    return std::nullopt;
}

}  // namespace trallis::labdocs
