#include "ui/pdf_pane.h"

#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>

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
    return true;
}

bool PdfPane::go_to_destination(const QString& name) {
    const int page = destination_page(*outline_, name);
    if (page < 0) return false;
    pageNavigator()->jump(page, {}, 0);
    return true;
}

int PdfPane::current_page() const { return pageNavigator()->currentPage(); }

}  // namespace trallis::ui
