// The PDF viewer of the manual windows: loads a manual, shows its first page,
// and turns to a named destination. Qt's PDF module cannot look up named
// destinations, so a name is looked up in the destination table that lies
// beside each manual (shell/manual_destinations.h).
//
// The pane keeps the reader's place: the page at the top of the view and
// how far down it the view begins. A change of the pane's size makes every
// page taller or shorter; the pane then scrolls back to the same place
// instead of keeping the scroll offset in pixels.
#pragma once

#include <QPdfView>
#include <QString>

#include <vector>

#include "shell/manual_destinations.h"
#include "shell/reading_position.h"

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

    QPdfDocument* pdf() const { return document_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The pages as the view lays them out now.
    shell::PageColumn page_column() const;
    // Scrolls to `reading_`, while the view has anything to scroll.
    void show_reading_position();

    QPdfDocument* document_;
    std::vector<DestinationPlace> destinations_;
    shell::ReadingPosition reading_;
    // Set while the pane itself scrolls: the place stays as it was.
    bool keeping_place_ = false;
};

}  // namespace trallis::ui
