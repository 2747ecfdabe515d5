#include "pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "manual_figures.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "shell/lab_index.h"

namespace trallis::labdocs {

namespace {

// A4 in points, with 2 cm margins.
constexpr double kPageWidth = 595.0;
constexpr double kPageHeight = 842.0;
constexpr double kMargin = 57.0;
constexpr double kTextWidth = kPageWidth - 2 * kMargin;
constexpr double kBottom = kPageHeight - kMargin;
// Code boxes: indented, with a little room around the text.
constexpr double kCodeIndent = 10;
constexpr double kCodePad = 4;
// The mark that starts the rest of a wrapped output line.
constexpr std::string_view kContinuation = "\u21aa ";
// How many of a chapter's last lines stay together on its last page.
constexpr int kChapterTailLines = 3;
// The least that a chapter's last page holds when the chapter has more to
// give it, in points.
constexpr double kShortestChapterEnd = 150;
// The smallest text of the book, in points.
constexpr double kSmallestText = 8;

// The printed size of text of `points` picture points (96 to the inch, as
// the picture's pixels) in a picture drawn at `scale` points to the pixel.
double printed_points(double points, double scale) { return points * 96 / 72 * scale; }

// A lab picture's caption names what the picture writes on it: the subnets
// of its links, the addresses of its PCs, both or neither.
std::string network_caption(const NetworkPicture& picture) {
    const auto has = [&picture](bool of_pc) {
        return std::any_of(picture.addresses.begin(), picture.addresses.end(),
                           [of_pc](const AddressLabel& a) { return a.of_device == of_pc; });
    };
    const bool subnets = has(false), pcs = has(true);
    std::string caption = "The lab's network, as N/W Diagram shows it";
    if (subnets && pcs) return caption + ", with its subnets and its PCs' addresses";
    if (subnets) return caption + ", with its subnets";
    if (pcs) return caption + ", with its PCs' addresses";
    return caption;
}

using Layout = std::shared_ptr<PangoLayout>;

// Cairo writes the outline root's /Count as it writes a closed entry's,
// negative, which a PDF's outline root may not be: there it counts the
// entries shown when the document opens. The number is written over in
// place, padded with blanks to its old width, so that the cross-reference
// offsets stay right. A PDF without an outline is left as it is.
bool write_outline_root_count(const std::filesystem::path& pdf, int shown, std::string& error) {
    Outcome<std::string> read = read_text_checked(pdf);
    if (!read) {
        error = pdf.string() + ": cannot be read: " + read.failure().reason;
        return false;
    }
    std::string& bytes = *read;
    const std::size_t root = bytes.find("/Type /Outlines");
    if (root == std::string::npos) return true;
    const std::size_t end = bytes.find("endobj", root);
    constexpr std::string_view kCount = "/Count ";
    const std::size_t key = bytes.find(kCount, root);
    if (key == std::string::npos || key > end) return true;
    const std::size_t from = key + kCount.size();
    const std::size_t to = bytes.find_first_not_of("-0123456789", from);
    const std::string count = std::to_string(shown);
    if (to == std::string::npos || to - from < count.size()) {
        error = pdf.string() + ": the outline's count cannot be written";
        return false;
    }
    bytes.replace(from, to - from, count + std::string(to - from - count.size(), ' '));
    if (const Outcome<void> written = write_text(pdf, bytes); !written) {
        error = pdf.string() + ": cannot be written: " + written.failure().reason;
        return false;
    }
    return true;
}

Layout shared_layout(PangoLayout* layout) { return Layout(layout, g_object_unref); }

// A piece of the page flow: one line of text or code, a heading, a figure.
// Pieces chained by `keep_with_next` land on one page where they fit on one.
struct Item {
    PlacedItem what;
    double space_before = 0;  // dropped at the top of a page
    double height = 0;
    bool keep_with_next = false;
    bool new_page_before = false;
    const Block* titled = nullptr;  // a chapter or section heading
    std::function<void(cairo_t*, double top)> draw;
};

class ManualWriter {
public:
    explicit ManualWriter(const std::filesystem::path& out, const ManualExtras& extras)
        : out_(out),
          surface_(cairo_pdf_surface_create(out.c_str(), kPageWidth, kPageHeight)),
          cr_(cairo_create(surface_)),
          text_(pango_cairo_create_context(cr_)),
          extras_(extras) {
        // Sizes in points on the page, and widths as the glyphs have them:
        // no rounding of metrics to a screen's pixels.
        pango_cairo_context_set_resolution(text_, 72);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(text_, options);
        cairo_font_options_destroy(options);
    }
    ~ManualWriter() {
        g_object_unref(text_);
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    ManualWriter(const ManualWriter&) = delete;
    ManualWriter& operator=(const ManualWriter&) = delete;

    std::optional<ManualLayout> write(const ManualSource& source, std::string& error) {
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, source.title.c_str());
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "trallis");
        title_page(source.title, source.subtitle);
        const Block* previous = nullptr;
        for (const Block& b : source.blocks) {
            add_block(b, previous);
            previous = &b;
        }
        keep_chapter_tails();
        fill_chapter_ends();
        render(plan());
        cairo_surface_finish(surface_);
        const cairo_status_t status = cairo_surface_status(surface_);
        if (error_.empty() && status != CAIRO_STATUS_SUCCESS)
            error_ = cairo_status_to_string(status);
        // The root's own entries show; the sections stay folded under their
        // chapters.
        if (error_.empty()) write_outline_root_count(out_, root_entries_, error_);
        if (!error_.empty()) {
            error = error_;
            return std::nullopt;
        }
        return std::move(layout_);
    }

private:
    // ---- building the flow ----

    Layout make_layout(const std::string& text, const char* font, double width,
                       PangoAlignment align = PANGO_ALIGN_LEFT) {
        Layout layout = shared_layout(pango_layout_new(text_));
        PangoFontDescription* fd = pango_font_description_from_string(font);
        pango_layout_set_font_description(layout.get(), fd);
        pango_font_description_free(fd);
        pango_layout_set_width(layout.get(),
                               width < 0 ? -1 : static_cast<int>(width * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout.get(), align);
        pango_layout_set_text(layout.get(), text.c_str(), -1);
        return layout;
    }

    // Lines of running text break only between words: never inside an
    // address, a prefix such as /26 or an interface name. A word too long
    // for a line keeps its places to break.
    static void keep_words_whole(const Layout& layout) {
        constexpr std::size_t kLongestWhole = 40;
        const std::string_view text = pango_layout_get_text(layout.get());
        PangoAttrList* attrs = pango_attr_list_new();
        for (std::size_t start = 0; start < text.size();) {
            const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
            if (end - start > 1 && end - start <= kLongestWhole) {
                PangoAttribute* whole = pango_attr_allow_breaks_new(FALSE);
                whole->start_index = static_cast<guint>(start);
                whole->end_index = static_cast<guint>(end);
                pango_attr_list_insert(attrs, whole);
            }
            start = end + 1;
        }
        pango_layout_set_attributes(layout.get(), attrs);
        pango_attr_list_unref(attrs);
    }

    // A paragraph, or with a hang a bullet item, `indent` in from the margin.
    // Its code spans are set in the code font and stay whole on one line;
    // one that does not fit on a line fails.
    void add_running(const std::string& marked, Block::Kind kind, double indent, double hang,
                     double space_before) {
        const std::string bullet = hang > 0 ? "\u2022\t" : "";
        RunningText running = running_text(marked);
        for (auto& [from, to] : running.code) {
            from += bullet.size();
            to += bullet.size();
        }
        const double width = kTextWidth - indent;
        Layout layout = make_layout(bullet + running.text, "DejaVu Serif 10.5", width);
        if (hang > 0) {
            pango_layout_set_indent(layout.get(), static_cast<int>(-hang * PANGO_SCALE));
            PangoTabArray* tabs =
                pango_tab_array_new_with_positions(1, TRUE, PANGO_TAB_LEFT, static_cast<int>(hang));
            pango_layout_set_tabs(layout.get(), tabs);
            pango_tab_array_free(tabs);
        }
        keep_words_whole(layout);
        PangoAttrList* attrs = pango_attr_list_copy(pango_layout_get_attributes(layout.get()));
        for (const auto& [from, to] : running.code) {
            for (PangoAttribute* a : {pango_attr_family_new("DejaVu Sans Mono"),
                                      pango_attr_size_new(static_cast<int>(9.5 * PANGO_SCALE)),
                                      pango_attr_allow_breaks_new(FALSE)}) {
                a->start_index = static_cast<guint>(from);
                a->end_index = static_cast<guint>(to);
                pango_attr_list_insert(attrs, a);
            }
        }
        pango_layout_set_attributes(layout.get(), attrs);
        pango_attr_list_unref(attrs);
        for (const auto& [from, to] : running.code) {
            int first_line = 0, last_line = 0, x = 0;
            pango_layout_index_to_line_x(layout.get(), static_cast<int>(from), FALSE, &first_line,
                                         &x);
            pango_layout_index_to_line_x(layout.get(), static_cast<int>(to), FALSE, &last_line, &x);
            PangoRectangle logical;
            pango_layout_line_get_extents(pango_layout_get_line_readonly(layout.get(), first_line),
                                          nullptr, &logical);
            if (first_line != last_line || logical.width > (width + 0.5) * PANGO_SCALE) {
                fail("a command in running text does not fit on a line: " +
                     running.text.substr(from - bullet.size(), to - from));
                return;
            }
        }
        add_lines(layout, kind, kMargin + indent, 0, space_before, running.code);
    }

    static double height_of(const Layout& layout) {
        int w = 0, h = 0;
        pango_layout_get_size(layout.get(), &w, &h);
        return static_cast<double>(h) / PANGO_SCALE;
    }

    static double width_of(const Layout& layout) {
        int w = 0, h = 0;
        pango_layout_get_size(layout.get(), &w, &h);
        return static_cast<double>(w) / PANGO_SCALE;
    }

    static void set_colour(cairo_t* cr, double grey) {
        cairo_set_source_rgb(cr, grey, grey, grey + (grey > 0 ? 0.15 : 0));
    }

    // A text of wrapped lines, one item per line. A paragraph never leaves
    // its first line alone at a page's foot nor its last alone at the top of
    // the next.
    // A line's text as placed shows its code spans between backquotes.
    void add_lines(const Layout& layout, Block::Kind kind, double left, double grey,
                   double space_before,
                   const std::vector<std::pair<std::size_t, std::size_t>>& code = {}) {
        const std::size_t first = items_.size();
        PangoLayoutIter* it = pango_layout_get_iter(layout.get());
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            const double line_top = static_cast<double>(logical.y) / PANGO_SCALE;
            const double baseline =
                static_cast<double>(pango_layout_iter_get_baseline(it)) / PANGO_SCALE;
            const double x = left + static_cast<double>(logical.x) / PANGO_SCALE;
            const int index = static_cast<int>(items_.size() - first);
            const PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
            Item item;
            item.what.kind = kind;
            const std::string_view all = pango_layout_get_text(layout.get());
            const auto start = static_cast<std::size_t>(line->start_index);
            const auto end = start + static_cast<std::size_t>(line->length);
            for (std::size_t at = start; at < end; ++at) {
                for (const auto& [from, to] : code)
                    if (from == at || to == at) item.what.text += '`';
                item.what.text += all[at];
            }
            for (const auto& [from, to] : code)
                if (to == end || (from == end && from == to)) item.what.text += '`';
            item.space_before = index == 0 ? space_before : 0;
            item.height = static_cast<double>(logical.height) / PANGO_SCALE;
            item.draw = [layout, index, x, offset = baseline - line_top, grey](cairo_t* cr,
                                                                               double top) {
                set_colour(cr, grey);
                cairo_move_to(cr, x, top + offset);
                pango_cairo_show_layout_line(cr,
                                             pango_layout_get_line_readonly(layout.get(), index));
            };
            items_.push_back(std::move(item));
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        const std::size_t n = items_.size() - first;
        if (n >= 2) {
            items_[first].keep_with_next = true;
            items_[items_.size() - 2].keep_with_next = true;
        }
    }

    void add_heading(const Block& b) {
        struct Look {
            const char* font;
            double space_before, space_after;
        };
        const Look look = b.kind == Block::Kind::chapter   ? Look{"DejaVu Sans Bold 20", 0, 12}
                          : b.kind == Block::Kind::section ? Look{"DejaVu Sans Bold 15", 18, 6}
                                                           : Look{"DejaVu Sans Bold 11.5", 10, 2};
        Layout layout = make_layout(b.text, look.font, kTextWidth);
        Item item;
        item.what.kind = b.kind;
        item.space_before = look.space_before;
        item.height = height_of(layout) + look.space_after;
        item.keep_with_next = true;
        item.new_page_before = b.kind == Block::Kind::chapter;
        item.titled = b.kind == Block::Kind::heading ? nullptr : &b;
        item.draw = [layout](cairo_t* cr, double top) {
            set_colour(cr, 0.1);
            cairo_move_to(cr, kMargin, top);
            pango_cairo_show_layout(cr, layout.get());
        };
        items_.push_back(std::move(item));
        if (b.kind == Block::Kind::section) {
            const auto network = extras_.networks.find(b.text);
            if (network != extras_.networks.end()) add_network(network->second);
        }
    }

    // A figure with its caption under it, centred, as one item; a network's
    // figure gives the printed size of its port labels.
    void add_figure(double width, double height, const std::string& caption,
                    std::optional<double> network_port_points,
                    std::function<void(cairo_t*, double left, double top)> draw) {
        Layout cap =
            make_layout(caption, "DejaVu Sans Oblique 8.5", kTextWidth, PANGO_ALIGN_CENTER);
        Item item;
        item.what.kind = Block::Kind::figure;
        item.what.figure_is_network = network_port_points.has_value();
        item.what.port_label_size = network_port_points.value_or(0);
        item.space_before = 8;
        item.height = height + 4 + height_of(cap) + 4;
        item.draw = [=](cairo_t* cr, double top) {
            cairo_save(cr);
            draw(cr, kMargin + (kTextWidth - width) / 2, top);
            cairo_restore(cr);
            cairo_new_path(cr);
            set_colour(cr, 0.3);
            cairo_move_to(cr, kMargin, top + height + 4);
            pango_cairo_show_layout(cr, cap.get());
        };
        items_.push_back(std::move(item));
    }

    // Only what is drawn, with a little room around it: the diagram's own
    // picture keeps the empty room that its hot spots leave.
    static PictureBox drawn_part(const NetworkPicture& picture) {
        PictureBox drawn = picture.devices.empty() ? PictureBox{} : picture.devices.front().spot;
        const auto take = [&drawn](const PictureBox& b) {
            const double right = std::max(drawn.x + drawn.w, b.x + b.w);
            const double bottom = std::max(drawn.y + drawn.h, b.y + b.h);
            drawn.x = std::min(drawn.x, b.x);
            drawn.y = std::min(drawn.y, b.y);
            drawn.w = right - drawn.x;
            drawn.h = bottom - drawn.y;
        };
        for (const PictureDevice& d : picture.devices) {
            take(d.spot);
            take(d.label);
        }
        for (const PortLabel& l : picture.labels) take(l.box);
        for (const AddressLabel& a : picture.addresses) take(a.box);
        for (std::size_t c = picture.cables.size() - picture.open_ports; c < picture.cables.size();
             ++c)
            take(PictureBox{picture.cables[c].x2, picture.cables[c].y2, 0, 0});
        constexpr double kRoom = 16;
        return PictureBox{drawn.x - kRoom, drawn.y - kRoom, drawn.w + 2 * kRoom,
                          drawn.h + 2 * kRoom};
    }

    // The diagram's pixels at three quarters of a point, or smaller when the
    // picture is wider than the text or taller than a third of it.
    static double network_scale(const PictureBox& drawn) {
        constexpr double kTallest = 200;
        return std::min(
            {0.75, kTextWidth / std::max(drawn.w, 1.0), kTallest / std::max(drawn.h, 1.0)});
    }

    void add_network(const NetworkPicture& shown) {
        // A picture printed smaller than three quarters of a point to the
        // pixel gets port labels large enough to print at the book's
        // smallest size; larger labels may take more room, so the size is
        // found again until it holds.
        NetworkPicture picture = shown;
        PictureBox drawn = drawn_part(picture);
        double scale = network_scale(drawn);
        for (int round = 0; round < 8 && printed_points(picture.port_points, scale) < kSmallestText;
             ++round) {
            const double points = std::ceil(kSmallestText / scale * 72 / 96 * 10) / 10;
            picture = with_port_points(shown, std::max(points, picture.port_points + 0.1));
            drawn = drawn_part(picture);
            scale = network_scale(drawn);
        }
        const double w = drawn.w * scale, h = drawn.h * scale;
        add_figure(w, h, network_caption(picture),
                   printed_points(picture.port_points, scale),
                   [picture, drawn, scale, w, h](cairo_t* cr, double left, double top) {
                       cairo_rectangle(cr, left, top, w, h);
                       cairo_set_source_rgb(cr, 0.75, 0.77, 0.8);
                       cairo_set_line_width(cr, 0.6);
                       cairo_stroke(cr);
                       cairo_translate(cr, left, top);
                       cairo_scale(cr, scale, scale);
                       cairo_translate(cr, -drawn.x, -drawn.y);
                       draw_network(cr, picture);
                   });
        // The heading above and the first lines below stay with the picture.
        items_[items_.size() - 2].keep_with_next = true;
        items_.back().keep_with_next = true;
    }

    // The width of the continuation mark, in code characters.
    static constexpr std::size_t kContinuationWidth = 2;

    // Code lines at the one code size. A typed command must fit whole; an
    // output line wider than the box breaks (at a blank where one is near)
    // and goes on after a continuation mark.
    void add_console(const std::string& text, bool lead_in) {
        const double box = kTextWidth - kCodeIndent;
        const std::string font = "DejaVu Sans Mono " + std::to_string(kCodeFontSize);
        const double char_width = width_of(make_layout("MMMMMMMMMM", font.c_str(), -1)) / 10;
        const std::size_t fits = static_cast<std::size_t>((box - 2 * kCodePad) / char_width);
        struct Line {
            std::string text;
            bool typed = false, continued = false;
            std::size_t typed_from = 0;  // where the typed text begins
        };
        std::vector<Line> lines;
        for (const std::string_view line : split(text, '\n')) {
            // A bare prompt is the prompt the console shows there: output.
            // The answer to a question of the console is typed after it.
            const auto prompt = prompt_line(line);
            const auto reply = prompt ? std::nullopt : reply_line(line);
            const bool typed = (prompt && !prompt->command.empty()) || reply;
            const std::size_t typed_from = reply ? reply->question.size() : 0;
            if (typed && line.size() > fits) {
                fail("a typed command does not fit on one line: " + std::string(line));
                return;
            }
            std::string_view rest = line;
            bool continued = false;
            do {
                const std::size_t room = continued ? fits - kContinuationWidth : fits;
                std::size_t cut = rest.size();
                if (rest.size() > room) {
                    const std::size_t blank = rest.rfind(' ', room - 1);
                    cut = blank != std::string_view::npos && blank > room / 2 ? blank + 1 : room;
                }
                lines.push_back(
                    Line{std::string(rest.substr(0, cut)), typed, continued, typed_from});
                rest = rest.substr(cut);
                continued = true;
            } while (!rest.empty());
        }
        const std::size_t first = items_.size();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& l = lines[i];
            const std::string shown = l.continued ? std::string(kContinuation) + l.text : l.text;
            Layout layout = make_layout(shown, font.c_str(), -1);
            PangoAttrList* attrs = pango_attr_list_new();
            if (l.typed) {
                PangoAttribute* bold = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
                bold->start_index = static_cast<guint>(l.typed_from);
                pango_attr_list_insert(attrs, bold);
            }
            if (l.continued) {
                PangoAttribute* mark = pango_attr_foreground_new(0x8000, 0x8000, 0x9000);
                mark->end_index = static_cast<guint>(kContinuation.size());
                pango_attr_list_insert(attrs, mark);
            }
            pango_layout_set_attributes(layout.get(), attrs);
            pango_attr_list_unref(attrs);
            const bool top_line = i == 0, bottom_line = i + 1 == lines.size();
            const double line_height = height_of(layout);
            Item item;
            item.what.kind = Block::Kind::console;
            item.what.code_size = kCodeFontSize;
            item.what.typed = l.typed;
            item.what.typed_from = l.typed_from;
            item.space_before = top_line ? 6 : 0;
            item.height =
                line_height + (top_line ? kCodePad : 0) + (bottom_line ? kCodePad + 2 : 0);
            item.keep_with_next = !bottom_line;
            item.draw = [layout, top_line, bottom_line, line_height, box](cairo_t* cr, double top) {
                const double band =
                    line_height + (top_line ? kCodePad : 0) + (bottom_line ? kCodePad : 0);
                cairo_set_source_rgb(cr, 0.93, 0.94, 0.96);
                cairo_rectangle(cr, kMargin + kCodeIndent, top, box, band);
                cairo_fill(cr);
                cairo_set_source_rgb(cr, 0, 0, 0);
                cairo_move_to(cr, kMargin + kCodeIndent + kCodePad,
                              top + (top_line ? kCodePad : 0));
                pango_cairo_show_layout(cr, layout.get());
            };
            items_.push_back(std::move(item));
        }
        // The line that introduces the block goes with it.
        if (lead_in && first > 0) items_[first - 1].keep_with_next = true;
    }

    // A table: columns as wide as their widest cell and a gap apart, the
    // header in bold over a rule; small tables stay on one page.
    void add_table(const std::string& text) {
        std::vector<std::vector<std::string>> rows;
        for (const std::string_view row : split(text, '\n')) rows.push_back(table_cells(row));
        std::size_t columns = 0;
        for (const auto& r : rows) columns = std::max(columns, r.size());
        constexpr double kGap = 16;
        const char* font = "DejaVu Sans 9.5";
        const char* bold = "DejaVu Sans Bold 9.5";
        std::vector<double> widths(columns, 0);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                widths[c] = std::max(widths[c],
                                     width_of(make_layout(rows[r][c], r == 0 ? bold : font, -1)));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            std::vector<Layout> cells;
            double height = 0;
            for (const std::string& cell : rows[r]) {
                cells.push_back(make_layout(cell, r == 0 ? bold : font, -1));
                height = std::max(height, height_of(cells.back()));
            }
            const bool header = r == 0;
            Item item;
            item.what.kind = Block::Kind::table;
            item.space_before = header ? 8 : 0;
            item.height = height + (header ? 5 : 2);
            item.keep_with_next = r + 1 < rows.size();
            item.draw = [cells, widths, header, height](cairo_t* cr, double top) {
                double x = kMargin + kCodeIndent;
                for (std::size_t c = 0; c < cells.size(); ++c) {
                    cairo_set_source_rgb(cr, 0, 0, 0);
                    cairo_move_to(cr, x, top);
                    pango_cairo_show_layout(cr, cells[c].get());
                    x += widths[c] + kGap;
                }
                if (header) {
                    cairo_set_source_rgb(cr, 0.4, 0.4, 0.45);
                    cairo_set_line_width(cr, 0.6);
                    cairo_move_to(cr, kMargin + kCodeIndent, top + height + 2);
                    cairo_line_to(cr, x - kGap, top + height + 2);
                    cairo_stroke(cr);
                }
            };
            items_.push_back(std::move(item));
        }
    }

    void add_block(const Block& b, const Block* previous) {
        switch (b.kind) {
            case Block::Kind::chapter:
            case Block::Kind::section:
            case Block::Kind::heading: add_heading(b); return;
            case Block::Kind::paragraph: add_running(b.text, b.kind, 0, 0, 6); return;
            case Block::Kind::bullet: {
                // The bullet hangs before its item's lines.
                constexpr double kIndent = 14, kHang = 11;
                add_running(b.text, b.kind, kIndent, kHang, 3);
                return;
            }
            case Block::Kind::network_note: return;  // drawn in its lab's network
            case Block::Kind::console: {
                // The text right before a code block introduces it, whether
                // it ends in ":" (a lead-in) or tells what the block shows.
                const bool lead_in = previous && (previous->kind == Block::Kind::paragraph ||
                                                  previous->kind == Block::Kind::bullet);
                add_console(b.text, lead_in);
                return;
            }
            case Block::Kind::table: add_table(b.text); return;
            case Block::Kind::figure: {
                const std::optional<Figure> figure = manual_figure(b.text, kTextWidth);
                if (!figure) {
                    fail("no figure named " + b.text);
                    return;
                }
                add_figure(figure->width, figure->height, figure->caption, std::nullopt,
                           figure->draw);
                return;
            }
        }
    }

    // The last lines of a chapter stay together, so its last page never
    // holds a lone line.
    void keep_chapter_tails() {
        for (std::size_t end = 1; end <= items_.size(); ++end) {
            if (end < items_.size() && !items_[end].new_page_before) continue;
            for (int back = 2; back <= kChapterTailLines; ++back) {
                if (end < static_cast<std::size_t>(back)) break;
                Item& item = items_[end - back];
                if (item.new_page_before) break;
                item.keep_with_next = true;
            }
        }
    }

    // ---- laying out pages ----

    void title_page(const std::string& title, const std::string& subtitle) {
        layout_.pages.emplace_back();
        double y = kPageHeight / 3;
        Layout t = make_layout(title, "DejaVu Sans Bold 26", kTextWidth, PANGO_ALIGN_CENTER);
        set_colour(cr_, 0.1);
        cairo_move_to(cr_, kMargin, y);
        pango_cairo_show_layout(cr_, t.get());
        y += height_of(t) + 18;
        Layout s = make_layout(subtitle, "DejaVu Sans 13", kTextWidth, PANGO_ALIGN_CENTER);
        set_colour(cr_, 0.3);
        cairo_move_to(cr_, kMargin, y);
        pango_cairo_show_layout(cr_, s.get());
    }

    void new_page() {
        cairo_show_page(cr_);
        layout_.pages.emplace_back();
        page_number();
    }

    void page_number() {
        Layout n = make_layout(std::to_string(layout_.pages.size()), "DejaVu Sans 8.5", kTextWidth,
                               PANGO_ALIGN_CENTER);
        set_colour(cr_, 0.45);
        cairo_move_to(cr_, kMargin, kPageHeight - 24);
        pango_cairo_show_layout(cr_, n.get());
    }

    // Where an item goes: its page (0 the title page) and its top.
    struct Spot {
        int page = 0;
        double top = 0;
    };

    // Lays the items out on pages without drawing: each run of items chained
    // by keep_with_next starts a new page when it does not fit on this one;
    // an item that still does not fit (a run taller than a page) turns it.
    std::vector<Spot> plan() const {
        std::vector<Spot> spots(items_.size());
        int page = 0;
        double y = kMargin;
        bool empty = false;  // the title page holds the title
        const auto next_page = [&] {
            ++page;
            y = kMargin;
            empty = true;
        };
        for (std::size_t i = 0; i < items_.size();) {
            if (items_[i].new_page_before && !empty) next_page();
            std::size_t j = i;
            double run = (empty ? 0 : items_[i].space_before) + items_[i].height;
            while (items_[j].keep_with_next && j + 1 < items_.size() &&
                   !items_[j + 1].new_page_before) {
                ++j;
                run += items_[j].space_before + items_[j].height;
            }
            if (y + run > kBottom && !empty) next_page();
            for (std::size_t k = i; k <= j; ++k) {
                double space = empty ? 0 : items_[k].space_before;
                if (y + space + items_[k].height > kBottom && !empty) {
                    next_page();
                    space = 0;
                }
                y += space;
                spots[k] = Spot{page, y};
                y += items_[k].height;
                empty = false;
            }
            i = j + 1;
        }
        return spots;
    }

    // A chapter whose last page would hold only a few lines takes more of
    // what comes before them along, run by run, until that page holds a
    // fair part of a page or the chapter has nothing more to give. Every
    // round that goes on has chained one more item to the next, and no
    // round unchains one, so the rounds end after at most one per item.
    void fill_chapter_ends() {
        for (;;) {
            const std::vector<Spot> spots = plan();
            bool changed = false;
            for (std::size_t start = 0; start < items_.size();) {
                std::size_t end = start + 1;
                while (end < items_.size() && !items_[end].new_page_before) ++end;
                const int last_page = spots[end - 1].page;
                std::size_t first = end - 1;
                while (first > start && spots[first - 1].page == last_page) --first;
                const double filled = spots[end - 1].top + items_[end - 1].height - kMargin;
                if (first > start + 1 && filled < kShortestChapterEnd &&
                    !items_[first - 1].keep_with_next) {
                    items_[first - 1].keep_with_next = true;
                    changed = true;
                }
                start = end;
            }
            if (!changed) return;
        }
    }

    void render(const std::vector<Spot>& spots) {
        for (std::size_t k = 0; k < items_.size(); ++k) {
            while (static_cast<int>(layout_.pages.size()) <= spots[k].page) new_page();
            const double top = spots[k].top;
            const Item& item = items_[k];
            if (item.titled) mark_destination(*item.titled, top);
            cairo_new_path(cr_);
            item.draw(cr_, top);
            cairo_new_path(cr_);
            layout_.pages.back().push_back(item.what);
        }
    }

    // The named destination of a chapter or section, and its outline entry
    // titled with its heading (sections under their chapter), at `top` of
    // the current page.
    void mark_destination(const Block& b, double top) {
        const std::string dest = "name='" + b.destination + "' y=" + std::to_string(top);
        cairo_tag_begin(cr_, CAIRO_TAG_DEST, dest.c_str());
        cairo_tag_end(cr_, CAIRO_TAG_DEST);
        const std::string link = "dest='" + b.destination + "'";
        const bool chapter = b.kind == Block::Kind::chapter;
        const int parent =
            !chapter && chapter_outline_ != 0 ? chapter_outline_ : CAIRO_PDF_OUTLINE_ROOT;
        const int id = cairo_pdf_surface_add_outline(surface_, parent, b.text.c_str(), link.c_str(),
                                                     cairo_pdf_outline_flags_t{});
        if (chapter) chapter_outline_ = id;
        if (parent == CAIRO_PDF_OUTLINE_ROOT) ++root_entries_;
        layout_.outline.push_back(OutlineEntry{b.text, chapter ? 0 : 1, b.destination});
        layout_.destinations.push_back(
            DestinationPlace{b.destination, static_cast<int>(layout_.pages.size()) - 1, top});
    }

    void fail(const std::string& what) {
        if (error_.empty()) error_ = what;
    }

    std::filesystem::path out_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    PangoContext* text_;
    const ManualExtras& extras_;
    std::vector<Item> items_;
    ManualLayout layout_;
    int chapter_outline_ = 0;
    int root_entries_ = 0;
    std::string error_;
};

}  // namespace

std::optional<ManualExtras> lab_networks(const ManualSource& source,
                                         const std::filesystem::path& loadlabs,
                                         const std::filesystem::path& schema,
                                         const std::filesystem::path& models, std::string& error) {
    const Outcome<std::string> read = read_text_checked(loadlabs);
    if (!read) {
        error = loadlabs.string() + ": cannot be read: " + read.failure().reason;
        return std::nullopt;
    }
    const auto index = lines_of(*read);
    if (index.empty()) {
        error = loadlabs.string() + ": empty";
        return std::nullopt;
    }
    // Each lab's notes on its picture, from its section's blocks.
    std::map<std::string, PictureNotes> notes;
    const Block* section = nullptr;
    for (const Block& b : source.blocks) {
        if (b.kind == Block::Kind::chapter || b.kind == Block::Kind::section)
            section = b.kind == Block::Kind::section ? &b : nullptr;
        if (b.kind != Block::Kind::network_note) continue;
        if (!section || lab_config_path(index, section->text).empty()) {
            error = "a network note outside a lab: " + b.text;
            return std::nullopt;
        }
        const auto words = split_at_blanks(b.text);
        PictureNotes& lab = notes[section->text];
        if (words[0] == "address")
            lab.set.push_back(PortAddress{words[1], words[2], words[3]});
        else
            lab.open_ports.emplace_back(words[1], words[2]);
    }
    ManualExtras extras;
    for (const Block& b : source.blocks) {
        if (b.kind != Block::Kind::section) continue;
        std::string path = lab_config_path(index, b.text);
        if (path.empty()) continue;
        std::replace(path.begin(), path.end(), '\\', '/');
        const auto dump = loadlabs.parent_path() /
                          std::filesystem::path(path).filename().replace_extension(".tbl");
        auto picture = lay_out_network(dump, schema, models, error, &notes[b.text]);
        if (!picture) {
            error = b.text + ": " + error;
            return std::nullopt;
        }
        extras.networks.emplace(b.text, std::move(*picture));
    }
    return extras;
}

std::optional<ManualLayout> write_manual_pdf(const ManualSource& source,
                                             const std::filesystem::path& out, std::string& error,
                                             const ManualExtras& extras) {
    ManualWriter writer(out, extras);
    return writer.write(source, error);
}

bool write_probe_pdf(const std::filesystem::path& out, std::string& error) {
    ManualSource probe;
    probe.title = "trallis";
    probe.subtitle = "This page shows that the manual viewer works.";
    return write_manual_pdf(probe, out, error).has_value();
}

}  // namespace trallis::labdocs
