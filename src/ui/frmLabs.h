// The lab manual window: the tree of lab sections and labs beside the lab
// manual. A section turns the manual to the section; a lab opens its
// view-and-load window and hides this one.
#pragma once

#include <QMainWindow>
#include <QPointer>

#include "ui/dialogs.h"

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace trallis {
class Prompts;
struct Simulation;
}

namespace trallis::ui {

class frmMain;
class frmviewandloadlab;
class PdfPane;

class frmLabs : public QMainWindow {
    Q_OBJECT
public:
    frmLabs(frmMain& main, Simulation& sim, Prompts& prompts, QWidget* parent = nullptr);
    ~frmLabs() override;

    QTreeWidget* tree() const { return TreeView1_; }
    PdfPane* viewer() const { return AcroPDF1_; }
    // The view-and-load window of the lab last clicked, while it is open.
    frmviewandloadlab* view_and_load() const;

    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void mnuOnTop_Click();

signals:
    // The window has closed (its placement saved).
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    frmMain& main_;
    Simulation& sim_;
    WindowPrompts prompts_;
    QTreeWidget* TreeView1_ = nullptr;
    PdfPane* AcroPDF1_ = nullptr;
    QAction* mnuOnTop_ = nullptr;
    QPointer<frmviewandloadlab> view_and_load_;
};

}  // namespace trallis::ui
