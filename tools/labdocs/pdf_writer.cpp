#include "pdf_writer.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string_view>
#include <vector>

namespace trallis::labdocs {

namespace {

// A4 in points, with 2 cm margins.
constexpr double kPageWidth = 595.0;
constexpr double kPageHeight = 842.0;
constexpr double kMargin = 57.0;
constexpr double kTextWidth = kPageWidth - 2 * kMargin;
// The code font's sizes in points, from the one a code box starts with down
// to the smallest one it may shrink to.
constexpr double kCodeFontLargest = 9;
constexpr double kCodeFontSmallest = 6.5;

struct Style {
    const char* font;
    double space_before;
    double indent;
    double grey;  // text colour, 0 black
};

Style style_of(Block::Kind kind) {
    switch (kind) {
    case Block::Kind::chapter: return {"DejaVu Sans Bold 20", 0, 0, 0.1};
    case Block::Kind::section: return {"DejaVu Sans Bold 15", 0, 0, 0.1};
    case Block::Kind::heading: return {"DejaVu Sans Bold 11.5", 10, 0, 0};
    case Block::Kind::paragraph: return {"DejaVu Serif 10.5", 6, 0, 0};
    case Block::Kind::bullet: return {"DejaVu Serif 10.5", 3, 14, 0};
    case Block::Kind::console: return {"DejaVu Sans Mono 9", 6, 10, 0};
    }
    return {"DejaVu Serif 10.5", 6, 0, 0};
}

// What the learner types (the prompt lines) stands in bold; the lines that
// the console answers with stay regular.
void mark_typed_lines(PangoLayout* layout, std::string_view text) {
    PangoAttrList* attrs = pango_attr_list_new();
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (prompt_line(text.substr(start, end - start))) {
            PangoAttribute* bold = pango_attr_weight_new(PANGO_WEIGHT_BOLD);
            bold->start_index = static_cast<guint>(start);
            bold->end_index = static_cast<guint>(end);
            pango_attr_list_insert(attrs, bold);
        }
        start = end + 1;
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
}

class PdfDocument {
public:
    PdfDocument(const std::filesystem::path& out)
        : surface_(cairo_pdf_surface_create(out.c_str(), kPageWidth, kPageHeight)),
          cr_(cairo_create(surface_)) {}
    ~PdfDocument() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    void set_title(const std::string& title) {
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
        cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "trallis");
    }

    void title_page(const std::string& title, const std::string& subtitle) {
        y_ = kPageHeight / 3;
        draw_text(title, "DejaVu Sans Bold 26", 0, 0.1, PANGO_ALIGN_CENTER);
        y_ += 18;
        draw_text(subtitle, "DejaVu Sans 13", 0, 0.3, PANGO_ALIGN_CENTER);
    }

    void block(const Block& b) {
        const Style st = style_of(b.kind);
        const bool titled = b.kind == Block::Kind::chapter || b.kind == Block::Kind::section;
        if (titled) {
            new_page();
            mark_destination(b);
        } else {
            y_ += st.space_before;
        }
        std::string text = b.text;
        if (b.kind == Block::Kind::bullet) text = "\u2022 " + text;
        if (b.kind == Block::Kind::console) console_block(text, st);
        else draw_text(text, st.font, st.indent, st.grey, PANGO_ALIGN_LEFT);
        if (titled) y_ += 10;
    }

    bool finish(std::string& error) {
        cairo_surface_finish(surface_);
        const cairo_status_t status = cairo_surface_status(surface_);
        if (!error_.empty()) error = error_;
        else if (status != CAIRO_STATUS_SUCCESS) error = cairo_status_to_string(status);
        return error_.empty() && status == CAIRO_STATUS_SUCCESS;
    }

private:
    void new_page() {
        cairo_show_page(cr_);
        y_ = kMargin;
    }

    // The named destination of a chapter or section, and its outline entry
    // (sections under their chapter), titled with the destination's name.
    void mark_destination(const Block& b) {
        const std::string dest = "name='" + b.destination + "' y=" + std::to_string(y_);
        cairo_tag_begin(cr_, CAIRO_TAG_DEST, dest.c_str());
        cairo_tag_end(cr_, CAIRO_TAG_DEST);
        const std::string link = "dest='" + b.destination + "'";
        const int parent = b.kind == Block::Kind::section && chapter_outline_ != 0
                               ? chapter_outline_
                               : CAIRO_PDF_OUTLINE_ROOT;
        const int id = cairo_pdf_surface_add_outline(surface_, parent, b.destination.c_str(),
                                                     link.c_str(), cairo_pdf_outline_flags_t{});
        if (b.kind == Block::Kind::chapter) chapter_outline_ = id;
    }

    // A code box never wraps a line, since a learner types what it shows: its
    // font shrinks until the widest line fits, and a line that does not fit
    // even at the smallest size fails the manual.
    void console_block(const std::string& text, const Style& st) {
        const double box = kTextWidth - st.indent;
        PangoLayout* layout = nullptr;
        double size = kCodeFontLargest;
        for (;; size -= 0.25) {
            const std::string font = "DejaVu Sans Mono " + std::to_string(size);
            layout = make_layout(text, font.c_str(), st.indent, PANGO_ALIGN_LEFT);
            mark_typed_lines(layout, text);
            pango_layout_set_width(layout, -1);
            int w = 0, h = 0;
            pango_layout_get_size(layout, &w, &h);
            if (static_cast<double>(w) / PANGO_SCALE <= box) break;
            g_object_unref(layout);
            layout = nullptr;
            if (size - 0.25 < kCodeFontSmallest) {
                const auto nl = text.find('\n');
                fail("a code line does not fit its box: " + text.substr(0, nl));
                return;
            }
        }
        int w = 0, h = 0;
        pango_layout_get_size(layout, &w, &h);
        const double height = static_cast<double>(h) / PANGO_SCALE;
        if (y_ + height > kPageHeight - kMargin && y_ > kMargin) new_page();
        cairo_set_source_rgb(cr_, 0.93, 0.94, 0.96);
        cairo_rectangle(cr_, kMargin + st.indent - 6, y_ - 4, box + 6, height + 8);
        cairo_fill(cr_);
        show(layout, st.indent, 0);
        y_ += height + 6;
        g_object_unref(layout);
    }

    void fail(const std::string& what) {
        if (error_.empty()) error_ = what;
    }

    PangoLayout* make_layout(const std::string& text, const char* font, double indent,
                             PangoAlignment align) {
        PangoLayout* layout = pango_cairo_create_layout(cr_);
        PangoFontDescription* fd = pango_font_description_from_string(font);
        pango_layout_set_font_description(layout, fd);
        pango_font_description_free(fd);
        pango_layout_set_width(layout, static_cast<int>((kTextWidth - indent) * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        pango_layout_set_alignment(layout, align);
        pango_layout_set_text(layout, text.c_str(), -1);
        return layout;
    }

    void show(PangoLayout* layout, double indent, double grey) {
        cairo_set_source_rgb(cr_, grey, grey, grey + (grey > 0 ? 0.15 : 0));
        cairo_move_to(cr_, kMargin + indent, y_);
        pango_cairo_show_layout(cr_, layout);
    }

    // Draws text line by line, turning the page where a line would not fit.
    void draw_text(const std::string& text, const char* font, double indent, double grey,
                   PangoAlignment align) {
        PangoLayout* layout = make_layout(text, font, indent, align);
        PangoLayoutIter* it = pango_layout_get_iter(layout);
        double top_of_layout = y_;
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            const double line_top = static_cast<double>(logical.y) / PANGO_SCALE;
            const double line_height = static_cast<double>(logical.height) / PANGO_SCALE;
            if (top_of_layout + line_top + line_height > kPageHeight - kMargin) {
                new_page();
                top_of_layout = y_ - line_top;
            }
            const int baseline = pango_layout_iter_get_baseline(it);
            cairo_set_source_rgb(cr_, grey, grey, grey + (grey > 0 ? 0.15 : 0));
            cairo_move_to(cr_, kMargin + indent + static_cast<double>(logical.x) / PANGO_SCALE,
                          top_of_layout + static_cast<double>(baseline) / PANGO_SCALE);
            pango_cairo_show_layout_line(cr_, pango_layout_iter_get_line_readonly(it));
            y_ = top_of_layout + line_top + line_height;
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        g_object_unref(layout);
    }

    cairo_surface_t* surface_;
    cairo_t* cr_;
    double y_ = kMargin;
    int chapter_outline_ = 0;
    std::string error_;
};

}  // namespace

bool write_manual_pdf(const ManualSource& source, const std::filesystem::path& out,
                      std::string& error) {
    PdfDocument doc(out);
    doc.set_title(source.title);
    doc.title_page(source.title, source.subtitle);
    for (const Block& b : source.blocks) doc.block(b);
    return doc.finish(error);
}

bool write_probe_pdf(const std::filesystem::path& out, std::string& error) {
    ManualSource probe;
    probe.title = "trallis";
    probe.subtitle = "This page shows that the manual viewer works.";
    return write_manual_pdf(probe, out, error);
}

}  // namespace trallis::labdocs
