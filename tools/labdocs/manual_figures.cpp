/*
 * Draws the manual's three fixed figures with cairo and Pango. Each maker returns a Figure holding
 * its size in points, a caption and a draw closure that paints it with its top-left corner at
 * whatever left and top the caller passes. Callers reach the figures only by name, through the
 * kFigures table, which manual_figure and manual_figure_names both read. Every drawing goes
 * through fill and text, so their conventions apply throughout: text's y is the top of the text,
 * and a filled box always gets a kEdge outline.
 */
#include "manual_figures.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>

namespace trallis::labdocs {

namespace {

// Components run from 0 to 1, the range cairo_set_source_rgb takes.
struct Rgb {
    double r, g, b;
};

// kNetwork shades network parts, kHost host parts, kOther whole addresses with another use, and
// kEdge is the outline colour.
constexpr Rgb kNetwork{0.70, 0.80, 0.93};
constexpr Rgb kHost{0.95, 0.93, 0.86};
constexpr Rgb kOther{0.86, 0.86, 0.88};
constexpr Rgb kEdge{0.3, 0.3, 0.35};

// fill_preserve keeps the rectangle as the path so the stroke can outline it, and the stroke then
// clears the path. The line width stays at 0.7 afterwards, so code that strokes later sets its own
// width first.
void fill(cairo_t* cr, double x, double y, double w, double h, Rgb c) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, kEdge.r, kEdge.g, kEdge.b);
    cairo_set_line_width(cr, 0.7);
    cairo_stroke(cr);
}

enum class Align { left, centre, right };

// Text with its top at y; x is its left edge, centre or right edge.
double text(cairo_t* cr, const std::string& s, const char* font, double x, double y,
            Align align = Align::left, double grey = 0) {
    // A new layout is made for each call and released at the end, so calls share no font or text
    // state.
    PangoLayout* layout = pango_cairo_create_layout(cr);
    // Sizes in points, as the manual's own text has them.
    pango_cairo_context_set_resolution(pango_layout_get_context(layout), 72);
    // The layout is told its context changed so that it measures with the new resolution.
    pango_layout_context_changed(layout);
    PangoFontDescription* fd = pango_font_description_from_string(font);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_text(layout, s.c_str(), -1);
    int w = 0, h = 0;
    // Pango reports sizes in its own units, PANGO_SCALE to the point. For example, a width of 30
    // points centred at x = 100 starts at 85.
    pango_layout_get_size(layout, &w, &h);
    const double width = static_cast<double>(w) / PANGO_SCALE;
    const double left = align == Align::left     ? x
                        : align == Align::centre ? x - width / 2
                                                 : x - width;
    cairo_set_source_rgb(cr, grey, grey, grey);
    cairo_move_to(cr, left, y);
    pango_cairo_show_layout(cr, layout);
    // Dropping the path keeps the move_to point from joining the next path that is stroked.
    cairo_new_path(cr);
    g_object_unref(layout);
    return static_cast<double>(h) / PANGO_SCALE;
}

// These are Pango font descriptions: family, style and size, with the size in points at the 72
// resolution set in text.
constexpr const char* kSmall = "DejaVu Sans 8";
constexpr const char* kSmallBold = "DejaVu Sans Bold 8";
constexpr const char* kLabel = "DejaVu Sans 9";
constexpr const char* kLabelBold = "DejaVu Sans Bold 9";
constexpr const char* kBits = "DejaVu Sans Mono Bold 8.5";

// Five rows of 32 bits in four octets: the network part shaded, the first
// bits that decide the class at the left, the first octet's range and the
// mask at the right.
Figure address_classes() {
    // The class names take the first 58 points and the bars 4 × 66 = 264. The range column
    // therefore starts at kRight = 58 + 264 + 10 = 332.
    constexpr double kName = 58, kOctet = 66, kRow = 18, kGap = 8, kTop = 14;
    constexpr double kRight = kName + 4 * kOctet + 10;
    struct Row {
        const char* name;
        const char* lead;
        int network_octets;  // 0: the whole address has another use
        const char* use;
        const char* range;
    };
    // lead holds the first bits that mark the class; they are printed in bold at the bar's left
    // end.
    static const std::array<Row, 5> rows = {{
        {"Class A", "0", 1, "", "1 to 126, mask /8"},
        {"Class B", "10", 2, "", "128 to 191, mask /16"},
        {"Class C", "110", 3, "", "192 to 223, mask /24"},
        {"Class D", "1110", 0, "multicast group", "224 to 239"},
        {"Class E", "1111", 0, "reserved", "240 to 255"},
    }};
    Figure f;
    f.width = kRight + 110;
    // With five rows: 14 for the headings + 5 × (18 + 8) + 16 for the legend = 160 high, and 332 +
    // 110 = 442 wide.
    f.height = kTop + rows.size() * (kRow + kGap) + 16;
    f.caption = "The IPv4 address classes: the first bits of the first octet decide the class";
    f.draw = [=](cairo_t* cr, double left, double top) {
        // Each heading is centred over its octet, so octet 1's heading sits at 58 + 33 = 91.
        for (int o = 0; o < 4; ++o)
            text(cr, "octet " + std::to_string(o + 1), kSmall, left + kName + (o + 0.5) * kOctet,
                 top, Align::centre, 0.35);
        double y = top + kTop;
        for (const Row& r : rows) {
            text(cr, r.name, kLabelBold, left, y + 3);
            const double x0 = left + kName;
            // Classes D and E have no network or host split: one grey bar, with its use centred at
            // two octets, the middle of the four.
            if (r.network_octets == 0) {
                fill(cr, x0, y, 4 * kOctet, kRow, kOther);
                text(cr, r.use, kSmall, x0 + 2 * kOctet, y + 4, Align::centre, 0.2);
            } else {
                fill(cr, x0, y, r.network_octets * kOctet, kRow, kNetwork);
                fill(cr, x0 + r.network_octets * kOctet, y, (4 - r.network_octets) * kOctet, kRow,
                     kHost);
                // The label sits at the middle of the network part, moved 12 to the right, away
                // from the lead bits. For Class A that is 58 + 33 + 12.
                text(cr, "network", kSmall, x0 + r.network_octets * kOctet / 2 + 12, y + 4,
                     Align::centre, 0.2);
                // (n + 4) × kOctet / 2 is halfway between the end of the network part and the end
                // of the bar. For Class B that is 198, between 132 and 264.
                text(cr, "host", kSmall, x0 + (r.network_octets + 4) * kOctet / 2, y + 4,
                     Align::centre, 0.2);
            }
            // The octets' borders as ticks, clear of the words.
            for (int o = 1; o < 4; ++o) {
                cairo_move_to(cr, x0 + o * kOctet, y);
                cairo_line_to(cr, x0 + o * kOctet, y + 4);
                cairo_move_to(cr, x0 + o * kOctet, y + kRow - 4);
                cairo_line_to(cr, x0 + o * kOctet, y + kRow);
            }
            // All six ticks of the row are stroked together, at 0.4, finer than the outlines.
            cairo_set_source_rgb(cr, kEdge.r, kEdge.g, kEdge.b);
            cairo_set_line_width(cr, 0.4);
            cairo_stroke(cr);
            // The lead bits are drawn after the fills and ticks so that nothing covers them.
            text(cr, r.lead, kBits, x0 + 3, y + 4, Align::left, 0.05);
            text(cr, r.range, kLabel, left + kRight, y + 3);
            y += kRow + kGap;
        }
        // The legend goes one row below the last bar; y has already been moved there.
        fill(cr, left + kName, y + 2, 10, 8, kNetwork);
        text(cr, "network part", kSmall, left + kName + 14, y, Align::left, 0.2);
        fill(cr, left + kName + 90, y + 2, 10, 8, kHost);
        text(cr, "host part", kSmall, left + kName + 104, y, Align::left, 0.2);
        text(cr, "(bold: the first bits of the class)", kSmall, left + kName + 160, y, Align::left,
             0.35);
    };
    return f;
}

// 192.168.10.0/24 over the last octet's 256 values, and the four /26
// subnets that borrowing two bits makes, each with its network address,
// its hosts and its broadcast address.
Figure subnet_split(double width) {
    // The bar is capped at 440 points, and a narrower width shrinks the whole figure with it.
    const double bar = std::min(width, 440.0);
    constexpr double kTop = 14, kBar = 20, kDrop = 22, kBox = 60;
    Figure f;
    f.width = bar;
    // 14 + 20 + 22 + 60 + 4 = 120 points high.
    f.height = kTop + kBar + kDrop + kBox + 4;
    f.caption = "192.168.10.0/24 divided into four /26 subnets by borrowing two host bits";
    f.draw = [=](cairo_t* cr, double left, double top) {
        text(cr, "192.168.10.0/24: the last octet runs from 0 to 255", kSmall, left, top,
             Align::left, 0.3);
        const double y = top + kTop;
        fill(cr, left, y, bar, kBar, kHost);
        text(cr, "256 addresses, 254 hosts", kSmall, left + bar / 2, y + 5, Align::centre, 0.2);
        // Each quarter stands for one /26 of 64 addresses; at 440 points a quarter is 110 wide.
        const double quarter = bar / 4;
        static const char* bits[] = {"00", "01", "10", "11"};
        for (int q = 0; q < 4; ++q) {
            const double x = left + q * quarter;
            const double box_top = y + kBar + kDrop;
            // Dotted drops from the /24 to its quarters.
            const double dash[] = {2, 2};
            // The dash is reset right after the drop, so the boxes' outlines stay solid.
            cairo_set_dash(cr, dash, 2, 0);
            cairo_set_source_rgb(cr, 0.5, 0.5, 0.55);
            cairo_set_line_width(cr, 0.6);
            cairo_move_to(cr, x + 2, y + kBar);
            cairo_line_to(cr, x + 2, box_top);
            cairo_stroke(cr);
            cairo_set_dash(cr, nullptr, 0, 0);
            // The first value of each quarter: 0, 64, 128 and 192.
            text(cr, std::to_string(q * 64), kSmall, x + 4, y + kBar + 3, Align::left, 0.35);
            fill(cr, x + 2, box_top, quarter - 4, kBox,
                 q % 2 == 0 ? kNetwork : Rgb{0.78, 0.88, 0.80});
            // For q = 2 the base is 128: hosts run from .129 to .190 and the broadcast is .191.
            // The network address and the broadcast are left out, which leaves 62 hosts.
            const int base = q * 64;
            const double cx = x + quarter / 2;
            text(cr, "192.168.10." + std::to_string(base) + "/26", kSmallBold, cx, box_top + 4,
                 Align::centre);
            text(cr, "last octet " + std::string(bits[q]) + "xxxxxx", kSmall, cx, box_top + 17,
                 Align::centre, 0.25);
            text(cr, "hosts ." + std::to_string(base + 1) + " to ." + std::to_string(base + 62),
                 kSmall, cx, box_top + 30, Align::centre, 0.1);
            text(cr, "broadcast ." + std::to_string(base + 63), kSmall, cx, box_top + 43,
                 Align::centre, 0.1);
        }
        // 255 is right-aligned at the bar's end and closes the scale that 0 opens.
        text(cr, "255", kSmall, left + bar, y + kBar + 3, Align::right, 0.35);
    };
    return f;
}

// The eight wires of an RJ-45 plug seen from its contacts, clip underneath,
// pin 1 at the left: T568A and T568B swap the orange and the green pair.
Figure rj45_pinout() {
    struct Wire {
        Rgb colour;
        bool striped;
        const char* name;
    };
    constexpr Rgb orange{0.95, 0.55, 0.10}, green{0.10, 0.60, 0.25}, blue{0.15, 0.35, 0.80},
        brown{0.50, 0.30, 0.12};
    using Plug = std::array<Wire, 8>;
    // The two tables differ only at pins 1, 2, 3 and 6.
    static const Plug t568a = {{{green, true, "white/green"},
                                {green, false, "green"},
                                {orange, true, "white/orange"},
                                {blue, false, "blue"},
                                {blue, true, "white/blue"},
                                {orange, false, "orange"},
                                {brown, true, "white/brown"},
                                {brown, false, "brown"}}};
    static const Plug t568b = {{{orange, true, "white/orange"},
                                {orange, false, "orange"},
                                {green, true, "white/green"},
                                {blue, false, "blue"},
                                {blue, true, "white/blue"},
                                {green, false, "green"},
                                {brown, true, "white/brown"},
                                {brown, false, "brown"}}};
    // kPlugW = 8 × 15 + 16 = 136, which leaves an 8-point margin on each side of the eight
    // pitches.
    constexpr double kPitch = 15, kWire = 10, kPlugW = 8 * kPitch + 16, kPlugH = 86, kGap = 44;
    constexpr double kNames = 64;  // the colour names beside each plug
    Figure f;
    // 2 × (136 + 64) + 44 = 444 points across both plugs and their name lists.
    const double total = 2 * (kPlugW + kNames) + kGap;
    f.width = total;
    f.height = 12 + kPlugH + 34;
    f.caption =
        "RJ-45 plugs wired to T568A and T568B, seen from the contacts with the clip underneath";
    f.draw = [=](cairo_t* cr, double left, double top) {
        int n = 0;
        for (const Plug* plug : {&t568a, &t568b}) {
            // The second plug starts 136 + 64 + 44 = 244 to the right of the first.
            const double x0 = left + n * (kPlugW + kNames + kGap);
            const double body = top + 12;
            cairo_set_line_width(cr, 1);
            cairo_rectangle(cr, x0, body, kPlugW, kPlugH);
            cairo_set_source_rgb(cr, 0.92, 0.94, 0.96);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, kEdge.r, kEdge.g, kEdge.b);
            cairo_stroke(cr);
            for (int pin = 0; pin < 8; ++pin) {
                const Wire& w = (*plug)[pin];
                // Each wire is centred in its pitch: (15 − 10) / 2 = 2.5 points in from the
                // pitch's edge.
                const double x = x0 + 8 + pin * kPitch + (kPitch - kWire) / 2;
                text(cr, std::to_string(pin + 1), kSmallBold, x + kWire / 2, top, Align::centre);
                // The gold contact, then the wire behind it.
                cairo_rectangle(cr, x, body + 4, kWire, 10);
                cairo_set_source_rgb(cr, 0.85, 0.70, 0.25);
                cairo_fill(cr);
                // The wire runs from 18 below the plug's top, under the contact at body + 4 to
                // body + 14, down to 4 above its bottom: 18 + 64 = 82 of 86.
                const double wy = body + 18, wh = kPlugH - 22;
                cairo_rectangle(cr, x, wy, kWire, wh);
                if (w.striped)
                    cairo_set_source_rgb(cr, 1, 1, 1);
                else
                    cairo_set_source_rgb(cr, w.colour.r, w.colour.g, w.colour.b);
                cairo_fill(cr);
                if (w.striped) {
                    // save and restore confine the clip and the 2.2 width to the stripes.
                    cairo_save(cr);
                    cairo_rectangle(cr, x, wy, kWire, wh);
                    cairo_clip(cr);
                    cairo_set_source_rgb(cr, w.colour.r, w.colour.g, w.colour.b);
                    cairo_set_line_width(cr, 2.2);
                    // Starting one wire width above the wire lets the first diagonal cover the top
                    // corner. The clip cuts every line to the wire, and one line is drawn every 7
                    // points down to its end.
                    for (double s = wy - kWire; s < wy + wh; s += 7) {
                        cairo_move_to(cr, x, s + kWire);
                        cairo_line_to(cr, x + kWire, s);
                    }
                    cairo_stroke(cr);
                    cairo_restore(cr);
                }
                // The outline is drawn after the fill and the stripes so it stays on top of them.
                cairo_rectangle(cr, x, wy, kWire, wh);
                cairo_set_source_rgb(cr, kEdge.r, kEdge.g, kEdge.b);
                cairo_set_line_width(cr, 0.5);
                cairo_stroke(cr);
                // At 10.5 points a line, the eight names span 84 points, inside the plug's 86.
                text(cr, std::to_string(pin + 1) + " " + w.name, kSmall, x0 + kPlugW + 6,
                     body + 2 + pin * 10.5, Align::left, 0.15);
            }
            text(cr, n == 0 ? "T568A" : "T568B", kLabelBold, x0 + kPlugW / 2, body + kPlugH + 4,
                 Align::centre);
            ++n;
        }
        // The note is centred under both plugs together.
        text(
            cr,
            "At 10 and 100 Mbit/s a PC or router sends on pins 1 and 2 and receives on 3 and 6; gigabit uses all four pairs.",
            kSmall, left + total / 2, top + 12 + kPlugH + 20, Align::centre, 0.25);
    };
    return f;
}

// make receives the width available to the figure.
struct NamedFigure {
    std::string_view name;
    Figure (*make)(double width);
};

// Lambdas that capture nothing convert to function pointers, so the two fixed-size figures fit the
// width-taking signature and ignore the width.
constexpr NamedFigure kFigures[] = {
    {"address-classes", [](double) { return address_classes(); }},
    {"subnet-split", subnet_split},
    {"rj45-pinout", [](double) { return rj45_pinout(); }},
};

}  // namespace

std::optional<Figure> manual_figure(std::string_view name, double width) {
    // The table is searched in order and the first name that matches is used; an unknown name
    // gives nullopt.
    for (const NamedFigure& f : kFigures)
        if (f.name == name) return f.make(width);
    return std::nullopt;
}

std::vector<std::string> manual_figure_names() {
    std::vector<std::string> names;
    // The names come out in the table's order.
    for (const NamedFigure& f : kFigures) names.emplace_back(f.name);
    return names;
}

}  // namespace trallis::labdocs
