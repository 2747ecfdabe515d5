#include "ui/pdf_pane.h"

#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QScrollBar>

#include <algorithm>

#include "platform/text_file.h"

namespace trallis::ui {

PdfPane::PdfPane(QWidget* parent) : QPdfView(parent), document_(new QPdfDocument(this)) {
    setDocument(document_);
    setPageMode(PageMode::MultiPage);
    setZoomMode(ZoomMode::FitToWidth);
}

PdfPane::~PdfPane() {
    // The document goes before the view: left to the child cleanup, it would
    // tell a view that has already been taken apart that it closed.
    setDocument(nullptr);
    delete document_;
}

bool PdfPane::open(const QString& file) {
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

}  // namespace trallis::ui
