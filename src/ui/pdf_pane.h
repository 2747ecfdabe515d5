// The PDF viewer of the manual windows: loads a manual, shows its first page,
// and turns to a named destination. Qt's PDF module cannot look up named
// destinations, so a name is found among the document's outline entries,
// which our manuals title with the destination's name.
#pragma once

#include <QPdfView>
#include <QString>

class QPdfBookmarkModel;
class QPdfDocument;

namespace trallis::ui {

class PdfPane : public QPdfView {
    Q_OBJECT
public:
    explicit PdfPane(QWidget* parent = nullptr);
    ~PdfPane() override;

    // Loads a PDF and shows its first page; false when it cannot be read.
    bool open(const QString& file);
    // Turns to the page of a named destination; false (page unchanged) when
    // the document has no such destination, or the name is empty.
    bool go_to_destination(const QString& name);
    // The page shown, 0 for the first.
    int current_page() const;

    QPdfDocument* pdf() const { return document_; }

private:
    QPdfDocument* document_;
    QPdfBookmarkModel* outline_;
};

// The page of a named destination in a loaded document (its outline entry of
// that title, at any depth); -1 when there is none.
int destination_page(const QPdfBookmarkModel& outline, const QString& name);

}  // namespace trallis::ui
