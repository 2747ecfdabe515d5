#include "ui/frmLabs.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QTreeWidget>

#include "platform/text_file.h"
#include "shell/lab_index.h"
#include "shell/manual_destinations.h"
#include "simulation/simulation.h"
#include "ui/form_resizer.h"
#include "ui/frmMain.h"
#include "ui/frmviewandloadlab.h"
#include "ui/pdf_pane.h"
#include "ui/window_position.h"

namespace trallis::ui {

namespace {

constexpr const char* kLabsSection = "frmLabs";

}  // namespace

frmLabs::frmLabs(frmMain& main, Simulation& sim, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), main_(main), sim_(sim), dialogs_(dialogs) {
    setObjectName("frmLabs");
    setWindowTitle("Labs");
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* surface = new QWidget(this);
    setCentralWidget(surface);
    TreeView1_ = new QTreeWidget(surface);
    TreeView1_->setObjectName("TreeView1");
    TreeView1_->setHeaderHidden(true);
    TreeView1_->setGeometry(0, 0, twips(2580), twips(7695));
    AcroPDF1_ = new PdfPane(surface);
    AcroPDF1_->setObjectName("AcroPDF1");
    AcroPDF1_->setGeometry(twips(2640), 0, twips(9135), twips(7695));
    connect(TreeView1_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });

    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    mnuOnTop_ = file->addAction("&Always On Top");
    mnuOnTop_->setObjectName("mnuOnTop");
    mnuOnTop_->setCheckable(true);
    connect(mnuOnTop_, &QAction::triggered, this, [this] { mnuOnTop_Click(); });
    file->addSeparator();
    QAction* exit = file->addAction("E&xit");
    exit->setObjectName("mnuExit");
    connect(exit, &QAction::triggered, this, &QWidget::close);

    resize(twips(11865), twips(7995));
    if (main_.main_window_state() == "2")
        resize_form_controls(main_.resizer(), this, centralWidget());
    restore_window_position(*this, kLabsSection,
                            [this] { resize_form_controls(main_.resizer(), this, centralWidget()); });
    build_tree();
    AcroPDF1_->open(QString::fromStdString(sim_.file(std::string(kLabManualFile)).string()));
}

frmLabs::~frmLabs() = default;

frmviewandloadlab* frmLabs::view_and_load() const { return view_and_load_; }

void frmLabs::build_tree() {
    const auto tree = read_lab_tree(read_lines(sim_.file(std::string(kLabManualIndex))));
    for (const LabSection& section : tree) {
        auto* root = new QTreeWidgetItem(TreeView1_, {QString::fromStdString(section.title)});
        for (const std::string& lab : section.labs)
            new QTreeWidgetItem(root, {QString::fromStdString(lab)});
    }
}

void frmLabs::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    main_.selected_lab() = node->text(0);
    if (!node->parent()) {
        AcroPDF1_->go_to_destination(
            QString::fromStdString(lab_section_destination(node->text(0).toStdString())));
        return;
    }
    if (view_and_load_) view_and_load_->close();
    view_and_load_ = new frmviewandloadlab(main_, sim_, dialogs_);
    view_and_load_->show();
    hide();
}

void frmLabs::mnuOnTop_Click() {
    const bool on_top = mnuOnTop_->isChecked();
    setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
    if (on_top)
        setGeometry(0, 50, 800, 150);
    else
        setGeometry(0, 0, 800, 600);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void frmLabs::closeEvent(QCloseEvent* event) {
    save_window_position(*this, kLabsSection);
    if (view_and_load_) view_and_load_->close_without_manual();
    event->accept();
    emit closed();
}

void frmLabs::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    resize_form_controls(main_.resizer(), this, centralWidget());
}

}  // namespace trallis::ui
