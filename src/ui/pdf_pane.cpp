#include "ui/pdf_pane.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/text_file.h"
#include "ui/pdf_text_selection.h"

namespace trallis::ui {

namespace {

// A step of the zoom, as readers take it, and the bounds of the zoom.
constexpr double kZoomStep = 1.25;
constexpr double kZoomLeast = 0.25;
constexpr double kZoomMost = 8;
// A wheel's notch.
constexpr int kWheelStep = 120;

}  // namespace

PdfPane::PdfPane(QWidget* parent) : QPdfView(parent), document_(new QPdfDocument(this)) {
    setDocument(document_);
    setPageMode(PageMode::MultiPage);
    setZoomMode(ZoomMode::FitToWidth);
    // The zoom keys work wherever the focus is in the pane's window (the
    // index tree beside it too).
    const auto add_zoom_action = [this](const char* name, QList<QKeySequence> keys,
                                        void (PdfPane::*step)()) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, step);
        addAction(action);
    };
    add_zoom_action("zoom_in",
                    {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)},
                    &PdfPane::zoom_in);
    add_zoom_action("zoom_out", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}, &PdfPane::zoom_out);
    add_zoom_action("fit_to_width", {QKeySequence(Qt::CTRL | Qt::Key_0)}, &PdfPane::fit_to_width);
}

PdfPane::~PdfPane() {
    // The document goes before the view: left to the child cleanup, it would
    // tell a view that has already been taken apart that it closed.
    setDocument(nullptr);
    delete document_;
}

bool PdfPane::open(const QString& file) {
    clear_selection();
    if (document_->load(file) != QPdfDocument::Error::None) return false;
    destinations_ = read_destination_table(read_lines(destination_table_file(file.toStdString())));
    pageNavigator()->jump(0, {}, 0);
    reading_ = {};
    show_reading_position();
    return true;
}

int PdfPane::destination_page(const QString& name) const {
    const auto place = find_destination(destinations_, name.toStdString());
    return place && place->page < document_->pageCount() ? place->page : -1;
}

bool PdfPane::go_to_destination(const QString& name) {
    const int page = destination_page(name);
    if (page < 0) return false;
    const double top = find_destination(destinations_, name.toStdString())->top;
    const double height = document_->pagePointSize(page).height();
    // The navigator scrolls only when its page changes; the pane's own
    // scroll brings the destination's line into view also when it is on the
    // navigator's page already.
    pageNavigator()->jump(page, {}, 0);
    // A little of what stands above the destination shows too.
    constexpr double kAbove = 12;
    reading_ = {page, height > 0 ? std::clamp((top - kAbove) / height, 0.0, 1.0) : 0};
    show_reading_position();
    return true;
}

shell::PageColumn PdfPane::page_column() const {
    shell::PageColumn column;
    for (int page = 0; page < document_->pageCount(); ++page) {
        const QSizeF size = document_->pagePointSize(page);
        column.aspects.push_back(size.width() > 0 ? size.height() / size.width() : 0);
    }
    column.document_height = verticalScrollBar()->maximum() + viewport()->height();
    const QMargins margins = documentMargins();
    column.margin_top = margins.top();
    column.margin_bottom = margins.bottom();
    column.spacing = pageSpacing();
    return column;
}

void PdfPane::show_reading_position() {
    QScrollBar* bar = verticalScrollBar();
    // A document shorter than the view has no place to scroll to.
    if (bar->maximum() <= 0) return;
    keeping_place_ = true;
    bar->setValue(shell::scroll_for(page_column(), reading_));
    keeping_place_ = false;
}

void PdfPane::resizeEvent(QResizeEvent* event) {
    // The view lays its pages out anew for the new width and clamps its
    // scroll offset on the way; the place read before is restored after.
    keeping_place_ = true;
    QPdfView::resizeEvent(event);
    keeping_place_ = false;
    show_reading_position();
}

void PdfPane::scrollContentsBy(int dx, int dy) {
    QPdfView::scrollContentsBy(dx, dy);
    if (keeping_place_ || verticalScrollBar()->maximum() <= 0) return;
    reading_ = shell::reading_position_at(page_column(), verticalScrollBar()->value());
}

int PdfPane::current_page() const { return pageNavigator()->currentPage(); }

// ---- zoom ---------------------------------------------------------------------

double PdfPane::screen_pixels_per_point() const {
    // The view's own scale before the fit: logical pixels per point of the
    // main screen.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInch() / 72.0 : 1.0;
}

double PdfPane::zoom() const {
    if (!fits_width()) return zoomFactor();
    const PdfPageLayout layout = page_layout();
    if (layout.pages.empty()) return 1;  // nothing loaded: the pages' own size
    const std::size_t page = static_cast<std::size_t>(
        std::clamp(current_page(), 0, static_cast<int>(layout.pages.size()) - 1));
    const double natural = layout.points[page].width() * screen_pixels_per_point();
    return natural > 0 ? layout.pages[page].width() / natural : 1;
}

void PdfPane::zoom_in() { set_zoom(std::min(zoom() * kZoomStep, kZoomMost)); }

void PdfPane::zoom_out() { set_zoom(std::max(zoom() / kZoomStep, kZoomLeast)); }

void PdfPane::fit_to_width() { set_zoom(0); }

void PdfPane::set_zoom(double factor) {
    QScrollBar* across = horizontalScrollBar();
    const double width_before = across->maximum() + viewport()->width();
    const double middle = (across->value() + viewport()->width() / 2.0) / width_before;
    keeping_place_ = true;
    if (factor > 0) {
        setZoomFactor(factor);
        setZoomMode(ZoomMode::Custom);
    } else {
        setZoomMode(ZoomMode::FitToWidth);
    }
    keeping_place_ = false;
    show_reading_position();
    const double width_after = across->maximum() + viewport()->width();
    across->setValue(
        static_cast<int>(std::lround(middle * width_after - viewport()->width() / 2.0)));
    viewport()->update();
}

void PdfPane::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        zoom_wheel_ = 0;
        QPdfView::wheelEvent(event);
        return;
    }
    // A notch is a step; a fine wheel's turns add up to one.
    zoom_wheel_ += event->angleDelta().y();
    for (; zoom_wheel_ >= kWheelStep; zoom_wheel_ -= kWheelStep) zoom_in();
    for (; zoom_wheel_ <= -kWheelStep; zoom_wheel_ += kWheelStep) zoom_out();
    event->accept();
}

// ---- selecting text -------------------------------------------------------------

PdfPageLayout PdfPane::page_layout() const {
    std::vector<QSizeF> points;
    points.reserve(static_cast<std::size_t>(std::max(0, document_->pageCount())));
    for (int page = 0; page < document_->pageCount(); ++page)
        points.push_back(document_->pagePointSize(page));
    return fitted_page_layout(points, viewport()->width(), documentMargins(), pageSpacing(),
                              screen_pixels_per_point(), fits_width() ? 0 : zoomFactor());
}

QPoint PdfPane::scroll_position() const {
    return {horizontalScrollBar()->value(), verticalScrollBar()->value()};
}

QPoint PdfPane::viewport_point(int page, QPointF point) const {
    const PdfPageLayout layout = page_layout();
    if (page < 0 || static_cast<std::size_t>(page) >= layout.pages.size()) return {};
    const QPointF scroll = scroll_position();
    return (layout.from_page(page, point) - scroll).toPoint();
}

std::pair<int, QPointF> PdfPane::page_point(QPoint pos) const {
    const PdfPageLayout layout = page_layout();
    const QPoint pixel = pos + scroll_position();
    const int page = layout.page_at(pixel);
    if (page < 0) return {-1, {}};
    return {page, layout.to_page(page, pixel)};
}

void PdfPane::clear_selection() {
    selection_ = {};
    viewport()->update();
}

QString PdfPane::selected_text() const {
    return selection_.text ? clipboard_text(selection_.text->text()) : QString();
}

void PdfPane::copy() const {
    const QString text = selected_text();
    if (!text.isEmpty()) QGuiApplication::clipboard()->setText(text);
}

void PdfPane::extend_selection(QPoint pos, bool pressed) {
    if (selection_.page < 0) return;
    // A drag stays on the page where it began. Away from text, or beyond
    // that page, the selection keeps the end it had.
    const PdfPageLayout layout = page_layout();
    const QPoint pixel = pos + scroll_position();
    const QPointF point = layout.to_page(selection_.page, pixel);
    if (!selection_.start) {
        // Pressed beside a line, the drag begins at the line's nearest end;
        // pressed away from text, where it first meets text.
        if (pressed)
            selection_.start = text_point_near(*document_, selection_.page, point);
        else if (caret_at(*document_, selection_.page, point) >= 0)
            selection_.start = point;
        return;
    }
    // The moving end goes where a text view puts it: past a line's end is
    // that end, between lines the line whose band it is in.
    const QPointF end = snapped_to_line(selection_.lines, point);
    if (auto text = text_between(*document_, selection_.page, *selection_.start, end)) {
        selection_.text = std::move(text);
        viewport()->update();
    }
}

void PdfPane::publish_selection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection() && !selected_text().isEmpty())
        clipboard->setText(selected_text(), QClipboard::Selection);
}

void PdfPane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QPdfView::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    clear_selection();
    selection_.page = page_point(event->position().toPoint()).first;
    selection_.lines = text_lines(*document_, selection_.page);
    dragging_ = true;
    extend_selection(event->position().toPoint(), true);
    event->accept();
}

void PdfPane::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        QPdfView::mouseMoveEvent(event);
        return;
    }
    extend_selection(event->position().toPoint());
    event->accept();
}

void PdfPane::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !dragging_) {
        QPdfView::mouseReleaseEvent(event);
        return;
    }
    extend_selection(event->position().toPoint());
    dragging_ = false;
    publish_selection();
    event->accept();
}

void PdfPane::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QPdfView::mouseDoubleClickEvent(event);
        return;
    }
    const auto [page, point] = page_point(event->position().toPoint());
    clear_selection();
    if (page >= 0) selection_ = {page, {}, std::nullopt, word_at(*document_, page, point)};
    // The button's release after a double click ends no drag.
    dragging_ = false;
    publish_selection();
    event->accept();
}

void PdfPane::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copy();
        event->accept();
        return;
    }
    QPdfView::keyPressEvent(event);
}

void PdfPane::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.setObjectName("pdf_context_menu");
    QAction* copy_action = menu.addAction("&Copy");
    copy_action->setObjectName("copy");
    copy_action->setShortcut(QKeySequence::Copy);
    copy_action->setEnabled(!selected_text().isEmpty());
    connect(copy_action, &QAction::triggered, this, [this] { copy(); });
    menu.exec(event->globalPos());
    event->accept();
}

void PdfPane::paintEvent(QPaintEvent* event) {
    QPdfView::paintEvent(event);
    if (!selection_.text) return;
    const PdfPageLayout layout = page_layout();
    if (static_cast<std::size_t>(selection_.page) >= layout.pages.size()) return;
    const QPointF scroll = scroll_position();
    QPainter painter(viewport());
    QColor highlight = palette().color(QPalette::Highlight);
    highlight.setAlpha(96);
    painter.setPen(Qt::NoPen);
    painter.setBrush(highlight);
    for (const QPolygonF& area : selection_.text->bounds()) {
        QPolygonF shown;
        for (const QPointF& corner : area)
            shown << layout.from_page(selection_.page, corner) - scroll;
        painter.drawPolygon(shown);
    }
}

}  // namespace trallis::ui
