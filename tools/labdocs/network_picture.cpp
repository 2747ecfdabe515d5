#include "network_picture.h"

#include <cairo.h>
#include <jpeglib.h>
#include <pango/pangocairo.h>

#include <csetjmp>
#include <cstdio>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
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

std::string port_font(double points) {
    std::ostringstream font;
    font << "DejaVu Sans " << points;
    return font.str();
}

// Places every port label, cable by cable, each end in turn: on its own
// cable, clear of the symbols, the names and the labels placed before it.
// The picture's size follows what it holds.
void place_port_labels(NetworkPicture& pic,
                       const std::vector<std::pair<std::string, std::string>>& ports) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    const std::string font = port_font(pic.port_points);
    designer::LabelScene scene;
    scene.cables = pic.cables;
    for (const PictureDevice& pd : pic.devices) scene.taken.push_back(pd.symbol);
    for (const PictureDevice& pd : pic.devices) scene.taken.push_back(pd.label);
    pic.labels.clear();
    for (std::size_t index = 0; index < ports.size(); ++index) {
        for (const bool second : {false, true}) {
            const std::string& port = second ? ports[index].second : ports[index].first;
            const auto [w, h] = text_size(measure, port, font.c_str());
            const Box box = designer::place_port_label(scene, index, second, w + 4, h);
            scene.taken.push_back(box);
            pic.labels.push_back(PortLabel{port, box, index, second});
        }
    }
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    double right = 0, bottom = 0;
    for (const Box& b : scene.taken) {
        right = std::max(right, b.x + b.w);
        bottom = std::max(bottom, b.y + b.h);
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

NetworkPicture lay_out(const Network& net) {
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* measure = cairo_create(scratch);
    NetworkPicture pic;
    std::vector<Box> symbols;
    for (const Device& d : net.devices) {
        PictureDevice pd{d.name, d.kind, Box{d.x, d.y, d.size, d.size}, symbol_box(d), {}};
        symbols.push_back(pd.symbol);
        pic.devices.push_back(pd);
    }
    std::vector<std::pair<std::string, std::string>> ports;
    for (const Cable& c : net.cables) {
        const Device* a = find(net, c.from);
        const Device* b = find(net, c.to);
        if (!a || !b) continue;
        pic.cables.push_back(cable_line(*a, *b));
        ports.emplace_back(c.from_port, c.to_port);
    }
    for (PictureDevice& pd : pic.devices) {
        const auto [w, h] = text_size(measure, pd.name, kNameFont);
        pd.label = place_name(pd.symbol, w, h, pic.cables, symbols);
    }
    cairo_destroy(measure);
    cairo_surface_destroy(scratch);
    place_port_labels(pic, ports);
    return pic;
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
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

void jpeg_failed(j_common_ptr info) {
    auto* failure = reinterpret_cast<JpegFailure*>(info->err);
    (*info->err->format_message)(info, failure->message);
    std::longjmp(failure->back, 1);
}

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

NetworkPicture with_port_points(const NetworkPicture& picture, double points) {
    NetworkPicture pic = picture;
    pic.port_points = points;
    place_port_labels(pic, cable_ports(picture));
    return pic;
}

std::optional<NetworkPicture> lay_out_network(const std::filesystem::path& dump,
                                              const std::filesystem::path& schema,
                                              const std::filesystem::path& models,
                                              std::string& error) {
    Network net;
    if (!read_network(dump, schema, models, net, error)) return std::nullopt;
    return lay_out(net);
}

void draw_network(cairo_t* cr, const NetworkPicture& pic) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_source_rgb(cr, 0.35, 0.35, 0.4);
    cairo_set_line_width(cr, 2);
    for (const PictureLine& l : pic.cables) {
        cairo_move_to(cr, l.x1, l.y1);
        cairo_line_to(cr, l.x2, l.y2);
        cairo_stroke(cr);
    }
    const std::string font = port_font(pic.port_points);
    for (const PortLabel& l : pic.labels) {
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, l.box.x, l.box.y, l.box.w, l.box.h);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.55, 0.1, 0.1);
        show_text(cr, l.text, font.c_str(), l.box.x + 2, l.box.y);
    }
    for (const PictureDevice& pd : pic.devices) {
        const Device d{pd.name, pd.kind, pd.spot.x, pd.spot.y, pd.spot.w};
        switch (d.kind) {
        case DeviceKind::Router: draw_router(cr, d); break;
        case DeviceKind::Switch: draw_switch(cr, d); break;
        case DeviceKind::Pc: draw_pc(cr, d); break;
        }
        cairo_new_path(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        show_text(cr, pd.name, kNameFont, pd.label.x, pd.label.y);
    }
    cairo_restore(cr);
}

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
    auto pic = lay_out_network(dump, schema, models, error);
    if (!pic || !write_network_jpeg(*pic, out, error)) return std::nullopt;
    return pic;
}

}  // namespace trallis::labdocs
