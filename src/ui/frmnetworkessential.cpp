#include "ui/frmnetworkessential.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QTreeWidget>

#include "platform/text_file.h"
#include "shell/lab_index.h"
#include "shell/manual_destinations.h"
#include "simulation/simulation.h"
#include "ui/form_resizer.h"
#include "ui/frmMain.h"
#include "ui/pdf_pane.h"

namespace trallis::ui {

frmnetworkessential::frmnetworkessential(frmMain& main, Simulation& sim, QWidget* parent)
    : QMainWindow(parent), main_(main), sim_(sim) {
    setObjectName("frmnetworkessential");
    setWindowTitle("Networking Essentials");
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* surface = new QWidget(this);
    setCentralWidget(surface);
    TreeView1_ = new QTreeWidget(surface);
    TreeView1_->setObjectName("TreeView1");
    TreeView1_->setHeaderHidden(true);
    TreeView1_->setGeometry(twips(120), 0, twips(2460), twips(7815));
    acropdfnetess_ = new PdfPane(surface);
    acropdfnetess_->setObjectName("acropdfnetess");
    acropdfnetess_->setGeometry(twips(2640), 0, twips(9375), twips(7815));
    connect(TreeView1_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });

    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnufile");
    mnualontop_ = file->addAction("Always On Top");
    mnualontop_->setObjectName("mnualontop");
    mnualontop_->setCheckable(true);
    connect(mnualontop_, &QAction::triggered, this, [this] { mnualontop_Click(); });
    QAction* exit = file->addAction("E&xit");
    exit->setObjectName("mnuexit");
    connect(exit, &QAction::triggered, this, &QWidget::close);

    resize(twips(12120), twips(8070));
    if (main_.main_window_state() == "2")
        resize_form_controls(main_.resizer(), this, centralWidget());
    const auto tree = read_lab_tree(read_lines(sim_.file(std::string(kNetworkingManualIndex))));
    for (const LabSection& chapter : tree) {
        auto* root = new QTreeWidgetItem(TreeView1_, {QString::fromStdString(chapter.title)});
        for (const std::string& topic : chapter.labs)
            new QTreeWidgetItem(root, {QString::fromStdString(topic)});
    }
    acropdfnetess_->open(QString::fromStdString(sim_.file(std::string(kNetworkingManualFile)).string()));
}

void frmnetworkessential::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    main_.selected_lab() = node->text(0);
    const std::string title = node->text(0).toStdString();
    const std::string destination =
        node->parent() ? topic_destination(read_lines(sim_.file(std::string(kNetworkingManualIndex))), title)
                       : manual_destination(title);
    acropdfnetess_->go_to_destination(QString::fromStdString(destination));
}

void frmnetworkessential::mnualontop_Click() {
    const bool on_top = mnualontop_->isChecked();
    setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
    if (on_top)
        setGeometry(0, 100, 800, 150);
    else
        setGeometry(0, 0, 500, 500);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void frmnetworkessential::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}

void frmnetworkessential::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    resize_form_controls(main_.resizer(), this, centralWidget());
}

}  // namespace trallis::ui
