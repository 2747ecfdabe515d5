// The networking essentials manual beside the tree of its chapters and
// topics; a node turns the manual to its named destination.
#pragma once

#include <QMainWindow>

class QAction;
class QTreeWidget;
class QTreeWidgetItem;

namespace trallis {
struct Simulation;
}

namespace trallis::ui {

class frmMain;
class PdfPane;

class frmnetworkessential : public QMainWindow {
    Q_OBJECT
public:
    frmnetworkessential(frmMain& main, Simulation& sim, QWidget* parent = nullptr);

    QTreeWidget* tree() const { return TreeView1_; }
    PdfPane* viewer() const { return acropdfnetess_; }

    void TreeView1_NodeClick(QTreeWidgetItem* node);
    void mnualontop_Click();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    frmMain& main_;
    Simulation& sim_;
    QTreeWidget* TreeView1_ = nullptr;
    PdfPane* acropdfnetess_ = nullptr;
    QAction* mnualontop_ = nullptr;
};

}  // namespace trallis::ui
