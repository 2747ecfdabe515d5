// The parts the two manual windows share: the tree of the manual's index
// beside its viewer, the File menu with "Always On Top", and the on-top
// placement.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <filesystem>

class QAction;
class QMainWindow;
class QTreeWidget;

namespace trallis::ui {

class PdfPane;

struct ManualPanes {
    QTreeWidget* tree = nullptr;
    PdfPane* viewer = nullptr;
};

// Puts the index tree (named "TreeView1") and the viewer named
// `viewer_name` on a new central surface of `window`, at the given places.
[[nodiscard]] ManualPanes add_manual_panes(QMainWindow& window, const QRect& tree_area,
                                           const QString& viewer_name, const QRect& viewer_area);

// Gives the window its designed client size, grown by what the panes would
// miss of their designed places under the menu bar, so that they show whole
// at the designed size.
void size_manual_window(QMainWindow& window, const ManualPanes& panes, const QSize& designed);

// Fills `tree` from a section-block index file: a top node per section,
// its topics beneath, each with its title as its tip.
void fill_manual_tree(QTreeWidget& tree, const std::filesystem::path& index_file);

// The object names and texts of a manual window's File menu.
struct ManualMenuNames {
    QString file;
    QString on_top_text;
    QString on_top;
    QString exit;
    bool separator_before_exit = false;
};

// Adds the File menu with its checkable on-top item and Exit (which closes
// the window); returns the on-top item.
[[nodiscard]] QAction* add_manual_menu(QMainWindow& window, const ManualMenuNames& names);

// Keeps the window above the others (at `on_top_area`) or not (at
// `normal_area`) and shows it again without taking the focus. An area's
// left and top place the window's frame; its size is the client area's.
void place_on_top(QMainWindow& window, bool on_top, const QRect& on_top_area, const QRect& normal_area);

}  // namespace trallis::ui
