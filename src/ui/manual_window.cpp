/*
 * These helpers build the shared parts of a manual window on a QMainWindow. add_manual_panes puts
 * the index tree and a PdfPane on a new central widget at fixed rectangles. size_manual_window
 * must run after it, because it measures those panes against the central widget. fill_manual_tree
 * fills the tree from the section blocks of an index file. add_manual_menu and place_on_top handle
 * the File menu and the stay-on-top mode that its checkable item controls.
 */
#include "ui/manual_window.h"

#include <QHeaderView>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QTreeWidget>
#include <algorithm>

#include "platform/text_file.h"
#include "shell/lab_index.h"
#include "ui/pdf_pane.h"

namespace trallis::ui {

ManualPanes add_manual_panes(QMainWindow& window, const QRect& tree_area, const QString& viewer_name,
                             const QRect& viewer_area) {
    // QMainWindow deletes any earlier central widget that this one replaces.
    auto* surface = new QWidget(&window);
    window.setCentralWidget(surface);
    ManualPanes panes;
    panes.tree = new QTreeWidget(surface);
    panes.tree->setObjectName("TreeView1");
    panes.tree->setHeaderHidden(true);
    // A title wider than the tree widens its column: the tree scrolls
    // sideways instead of cutting titles off.
    panes.tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Together with ResizeToContents, the single column keeps its content width and is not
    // stretched to the tree's width.
    panes.tree->header()->setStretchLastSection(false);
    panes.tree->setGeometry(tree_area);
    panes.viewer = new PdfPane(surface);
    panes.viewer->setObjectName(viewer_name);
    panes.viewer->setGeometry(viewer_area);
    return panes;
}

void size_manual_window(QMainWindow& window, const ManualPanes& panes, const QSize& designed) {
    window.resize(designed);
    // The layout must be activated so that the central widget's size already allows for the menu
    // bar before it is measured.
    window.layout()->activate();
    const QRect used = panes.tree->geometry().united(panes.viewer->geometry());
    const QSize room = window.centralWidget()->size();
    // For example, with a designed size of 400x300, a 20-pixel menu bar leaves 400x280. If the
    // panes reach y 289, the bottom needs 290-280 = 10 more, so the window becomes 400x310. A side
    // that already fits adds 0.
    window.resize(designed + QSize(std::max(0, used.right() + 1 - room.width()),
                                   std::max(0, used.bottom() + 1 - room.height())));
}

void fill_manual_tree(QTreeWidget& tree, const std::filesystem::path& index_file) {
    for (const LabSection& section : read_lab_tree(read_lines(index_file))) {
        auto* root = new QTreeWidgetItem(&tree, {QString::fromStdString(section.title)});
        // Tooltips show each full title, also where the tree cuts it off.
        root->setToolTip(0, root->text(0));
        for (const std::string& topic : section.labs) {
            auto* item = new QTreeWidgetItem(root, {QString::fromStdString(topic)});
            item->setToolTip(0, item->text(0));
        }
    }
}

QAction* add_manual_menu(QMainWindow& window, const ManualMenuNames& names) {
    QMenu* file = window.menuBar()->addMenu("&File");
    file->setObjectName(names.file);
    QAction* on_top = file->addAction(names.on_top_text);
    on_top->setObjectName(names.on_top);
    on_top->setCheckable(true);
    if (names.separator_before_exit) file->addSeparator();
    QAction* exit = file->addAction("E&xit");
    exit->setObjectName(names.exit);
    QObject::connect(exit, &QAction::triggered, &window, &QWidget::close);
    return on_top;
}

void place_on_top(QMainWindow& window, bool on_top, const QRect& on_top_area, const QRect& normal_area) {
    // Changing a window flag on a shown widget hides it, so the show() below is needed to bring
    // the window back.
    window.setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
    // The place is the frame's, as for every placed window; the size is
    // the client area's. A maximised window leaves that state to take it.
    const QRect& area = on_top ? on_top_area : normal_area;
    window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
    window.move(area.topLeft());
    window.resize(area.size());
    // The attribute is set only for this show, so that later shows activate the window as usual.
    window.setAttribute(Qt::WA_ShowWithoutActivating, true);
    window.show();
    window.setAttribute(Qt::WA_ShowWithoutActivating, false);
}

}  // namespace trallis::ui
