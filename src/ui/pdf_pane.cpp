#include "ui/pdf_pane.h"

#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QScrollBar>

namespace trallis::ui {

namespace {

int find_page(const QPdfBookmarkModel& outline, const QModelIndex& parent, const QString& name) {
    for (int row = 0; row < outline.rowCount(parent); ++row) {
        const QModelIndex entry = outline.index(row, 0, parent);
        if (entry.data(static_cast<int>(QPdfBookmarkModel::Role::Title)).toString() == name)
            return entry.data(static_cast<int>(QPdfBookmarkModel::Role::Page)).toInt();
        const int below = find_page(outline, entry, name);
        if (below >= 0) return below;
    }
    return -1;
}

}  // namespace

int destination_page(const QPdfBookmarkModel& outline, const QString& name) {
    if (name.isEmpty()) return -1;
    return find_page(outline, QModelIndex(), name);
}

PdfPane::PdfPane(QWidget* parent)
    : QPdfView(parent), document_(new QPdfDocument(this)), outline_(new QPdfBookmarkModel(this)) {
    setDocument(document_);
    outline_->setDocument(document_);
    setPageMode(PageMode::MultiPage);
    setZoomMode(ZoomMode::FitToWidth);
}

PdfPane::~PdfPane() {
    // The document goes before the view: left to the child cleanup, it would
    // tell a view that has already been taken apart that it closed.
    outline_->setDocument(nullptr);
    setDocument(nullptr);
    delete outline_;
    delete document_;
}

bool PdfPane::open(const QString& file) {
    if (document_->load(file) != QPdfDocument::Error::None) return false;
    pageNavigator()->jump(0, {}, 0);
    reading_ = {};
    show_reading_position();
    return true;
}

bool PdfPane::go_to_destination(const QString& name) {
    const int page = destination_page(*outline_, name);
    if (page < 0) return false;
    // The navigator scrolls only when its page changes; the pane's own
    // scroll brings the page's top edge into view also when it is the
    // navigator's page already.
    pageNavigator()->jump(page, {}, 0);
    reading_ = {page, 0};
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
