/*
 * Builds and runs the lab manual window over the shared simulation and main window. The
 * constructor lays out the tree and manual panes, sizes the window and rescales once at the
 * designed size. It then restores the saved placement and loads the tree and the manual. A click
 * in the tree either turns the manual or opens a view-and-load window for a lab, which this window
 * tracks through a guarded pointer. Closing saves the placement, closes that window without its
 * manual and emits closed.
 */
#include "ui/frmLabs.h"

#include <QCloseEvent>
#include <QTreeWidget>

#include "shell/manual_destinations.h"
#include "simulation/simulation.h"
#include "ui/form_resizer.h"
#include "ui/frmMain.h"
#include "ui/frmviewandloadlab.h"
#include "ui/manual_window.h"
#include "ui/pdf_pane.h"
#include "ui/window_position.h"

namespace trallis::ui {

namespace {

constexpr const char* kLabsSection = "frmLabs";

}  // namespace

// prompts_ wraps the given prompts for this window, so real boxes open over it and not over some
// other window.
frmLabs::frmLabs(frmMain& main, Simulation& sim, Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), main_(main), sim_(sim), prompts_(prompts, *this) {
    setObjectName("frmLabs");
    setWindowTitle("Labs");
    setAttribute(Qt::WA_QuitOnClose, false);
    const ManualPanes panes = add_manual_panes(*this, QRect(0, 0, twips(2580), twips(7695)), "AcroPDF1",
                                               QRect(twips(2640), 0, twips(9135), twips(7695)));
    TreeView1_ = panes.tree;
    AcroPDF1_ = panes.viewer;
    connect(TreeView1_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    mnuOnTop_ = add_manual_menu(*this, {"mnuFile", "&Always On Top", "mnuOnTop", "mnuExit", true});
    connect(mnuOnTop_, &QAction::triggered, this, [this] { mnuOnTop_Click(); });

    size_manual_window(*this, panes, QSize(twips(11865), twips(7995)));
    // The opening rescale (which the maximised main window asks for) takes
    // the designed geometry as the reference on every start.
    rescale_laid_out(main_.resizer(), this, centralWidget());
    // This callback rescales after the stored placement applies, measured against the reference
    // that the call above recorded.
    restore_window_position(*this, kLabsSection,
                            [this] { resize_form_controls(main_.resizer(), this, centralWidget()); });
    fill_manual_tree(*TreeView1_, sim_.file(std::string(kLabManualIndex)));
    AcroPDF1_->open(QString::fromStdString(sim_.file(std::string(kLabManualFile)).string()));
}

frmLabs::~frmLabs() = default;

frmviewandloadlab* frmLabs::view_and_load() const { return view_and_load_; }

void frmLabs::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    // Every click, on a section or on a lab, records the node's text as the main window's selected
    // lab.
    main_.selected_lab() = node->text(0);
    if (!node->parent()) {
        AcroPDF1_->go_to_destination(
            QString::fromStdString(lab_section_destination(node->text(0).toStdString())));
        return;
    }
    // A view-and-load window still open from an earlier lab is closed first; one already deleted
    // reads as null through the QPointer.
    if (view_and_load_) view_and_load_->close();
    view_and_load_ = new frmviewandloadlab(main_, sim_, prompts_);
    view_and_load_->show();
    hide();
}

void frmLabs::mnuOnTop_Click() {
    place_on_top(*this, mnuOnTop_->isChecked(), QRect(0, 50, 800, 150), QRect(0, 0, 800, 600));
}

void frmLabs::closeEvent(QCloseEvent* event) {
    save_window_position(*this, kLabsSection);
    // The view-and-load window closes without closing its manual, because this window is already
    // closing.
    if (view_and_load_) view_and_load_->close_without_manual();
    event->accept();
    emit closed();
}

void frmLabs::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    resize_form_controls(main_.resizer(), this, centralWidget());
}

}  // namespace trallis::ui
