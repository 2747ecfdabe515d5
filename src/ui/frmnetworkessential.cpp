/*
 * Builds a manual window with a chapter and topic tree on the left and a PDF pane on the right,
 * fills the tree from the manual's index file and opens the manual file. A click on a node records
 * its text as the main window's selected lab, then turns the pane to that node's destination.
 * Sizing goes through the main window's resizer, both at opening and on every resize. Closing
 * deletes the window and emits closed().
 */
#include "ui/frmnetworkessential.h"

#include <QCloseEvent>
#include <QTreeWidget>

#include "platform/text_file.h"
#include "shell/lab_index.h"
#include "shell/manual_destinations.h"
#include "simulation/simulation.h"
#include "ui/form_resizer.h"
#include "ui/frmMain.h"
#include "ui/manual_window.h"
#include "ui/pdf_pane.h"

namespace trallis::ui {

frmnetworkessential::frmnetworkessential(frmMain& main, Simulation& sim, QWidget* parent)
    : QMainWindow(parent), main_(main), sim_(sim) {
    setObjectName("frmnetworkessential");
    setWindowTitle("Networking Essentials");
    // The window is deleted once closed, and closing it never counts toward quitting the
    // application.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    const ManualPanes panes = add_manual_panes(*this, QRect(twips(120), 0, twips(2460), twips(7815)),
                                               "acropdfnetess", QRect(twips(2640), 0, twips(9375), twips(7815)));
    TreeView1_ = panes.tree;
    acropdfnetess_ = panes.viewer;
    connect(TreeView1_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    mnualontop_ = add_manual_menu(*this, {"mnufile", "Always On Top", "mnualontop", "mnuexit", false});
    connect(mnualontop_, &QAction::triggered, this, [this] { mnualontop_Click(); });

    size_manual_window(*this, panes, QSize(twips(12120), twips(8070)));
    // The opening rescale (which the maximised main window asks for) takes
    // the designed geometry as the reference on every start.
    rescale_laid_out(main_.resizer(), this, centralWidget());
    fill_manual_tree(*TreeView1_, sim_.file(std::string(kNetworkingManualIndex)));
    acropdfnetess_->open(QString::fromStdString(sim_.file(std::string(kNetworkingManualFile)).string()));
}

void frmnetworkessential::TreeView1_NodeClick(QTreeWidgetItem* node) {
    // A click off any node passes null, which is ignored.
    if (!node) return;
    main_.selected_lab() = node->text(0);
    const std::string title = node->text(0).toStdString();
    // Topic nodes, which have a parent, look their destination up in the index file, read again on
    // each click; chapter nodes map from their title alone.
    const std::string destination =
        node->parent() ? topic_destination(read_lines(sim_.file(std::string(kNetworkingManualIndex))), title)
                       : manual_destination(title);
    acropdfnetess_->go_to_destination(QString::fromStdString(destination));
}

void frmnetworkessential::mnualontop_Click() {
    place_on_top(*this, mnualontop_->isChecked(), QRect(0, 100, 800, 150), QRect(0, 0, 500, 500));
}

void frmnetworkessential::closeEvent(QCloseEvent* event) {
    // Closing is never refused.
    event->accept();
    emit closed();
}

void frmnetworkessential::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    resize_form_controls(main_.resizer(), this, centralWidget());
}

}  // namespace trallis::ui
