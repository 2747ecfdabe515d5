// The PDF viewer of the manual windows: loads a manual, shows its first page,
// and turns to a named destination. Qt's PDF module cannot look up named
// destinations, so a name is looked up in the destination table that lies
// beside each manual (shell/manual_destinations.h).
//
// The pane keeps the reader's place: the page at the top of the view and
// how far down it the view begins. A change of the pane's size makes every
// page taller or shorter; the pane then scrolls back to the same place
// instead of keeping the scroll offset in pixels.
//
// Ctrl with the wheel, Ctrl+plus and Ctrl+minus enlarge and reduce the
// pages, anywhere in the pane's window; Ctrl+0 fits them to the width
// again. The reader's place stays at the top of the view.
//
// A drag over a page selects its text, shown highlighted; a double click
// selects a word. Ctrl+C and the context menu's Copy put the selected text
// on the clipboard; on X11 a selection is also the primary selection, which
// a middle click pastes elsewhere.
#pragma once

#include <QPdfSelection>
#include <QPdfView>
#include <QString>
#include <optional>
#include <utility>

#include <vector>

#include "shell/manual_destinations.h"
#include "shell/reading_position.h"
#include "ui/pdf_page_layout.h"

class QPdfDocument;

namespace trallis::ui {

class PdfPane : public QPdfView {
    Q_OBJECT
public:
    explicit PdfPane(QWidget* parent = nullptr);
    ~PdfPane() override;

    // Loads a PDF and its destination table and shows its first page;
    // false when the PDF cannot be read (a missing table leaves it without
    // destinations).
    bool open(const QString& file);
    // Turns to a named destination, its line at the top of the view; false
    // (place unchanged) when the document has no such destination, or the
    // name is empty.
    bool go_to_destination(const QString& name);
    // The page of a named destination, -1 when there is none.
    int destination_page(const QString& name) const;
    // The page shown, 0 for the first.
    int current_page() const;

    // How large the pages are drawn: their size in points at the screen's
    // resolution times this (fitted to the width, what the fit makes it).
    double zoom() const;
    bool fits_width() const { return zoomMode() == ZoomMode::FitToWidth; }
    // One step larger or smaller, within the bounds a reader keeps to.
    void zoom_in();
    void zoom_out();
    void fit_to_width();

    QPdfDocument* pdf() const { return document_; }

    // The selected text, lines ending in a line feed; empty when none.
    QString selected_text() const;
    // The page of the selection, -1 when there is none.
    int selection_page() const { return selection_.page; }
    // Puts the selected text on the clipboard; nothing without a selection.
    void copy() const;
    // The pages as the view draws them, in the document's pixels.
    PdfPageLayout page_layout() const;
    // A place on a page (in points) as a place in the viewport, and back:
    // -1 for the page when the document has none.
    QPoint viewport_point(int page, QPointF point) const;
    [[nodiscard]] std::pair<int, QPointF> page_point(QPoint viewport_point) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The pages as the view lays them out now.
    shell::PageColumn page_column() const;
    // Scrolls to `reading_`, while the view has anything to scroll.
    void show_reading_position();
    // Draws the pages at `zoom` (0: fitted to the width), keeping the place
    // read and the middle of the view across.
    void set_zoom(double zoom);
    double screen_pixels_per_point() const;
    // Where the view is scrolled to: the place of the pages at the viewport's
    // top left corner, in pixels.
    QPoint scroll_position() const;
    void clear_selection();
    // Moves the selection's free end to `pos` (in the viewport); where the
    // button was `pressed`, begins it there.
    void extend_selection(QPoint pos, bool pressed = false);
    // Offers the selection to a middle click elsewhere, as text boxes do.
    void publish_selection() const;

    QPdfDocument* document_;
    std::vector<DestinationPlace> destinations_;
    shell::ReadingPosition reading_;
    // Set while the pane itself scrolls: the place stays as it was.
    bool keeping_place_ = false;

    // The selection: its page, the lines of that page's text, the place
    // where the drag began (none until the drag has met text), and the text
    // selected.
    struct Selection {
        int page = -1;
        std::vector<QRectF> lines;
        std::optional<QPointF> start;
        std::optional<QPdfSelection> text;
    };
    Selection selection_;
    bool dragging_ = false;
    // Wheel turns with Ctrl held, not yet a whole step.
    int zoom_wheel_ = 0;
};

}  // namespace trallis::ui
