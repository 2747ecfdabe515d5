// The network designer window: the palette, the canvas in its scrolling
// frame, the description box, the buttons and the File menu. Every event
// goes to the designer model; the window paints what the model holds.
#pragma once

#include <QMainWindow>
#include <QScrollArea>
#include <QTreeWidget>
#include <memory>
#include <vector>

#include "designer/designer.h"
#include "picture/design_picture.h"
#include "ui/dialogs.h"

class QTextEdit;
class QPushButton;

namespace trallis {
struct Simulation;
}

namespace trallis::ui {

class frmnetdes;

// The canvas picNetwork: fixed size, painted from the model.
class DesignCanvas final : public QWidget {
public:
    explicit DesignCanvas(frmnetdes& window);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    frmnetdes& window_;
};

// The frame framnetdes around the canvas: a drop on it lands outside the
// canvas.
class DesignFrame final : public QScrollArea {
public:
    explicit DesignFrame(frmnetdes& window);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    frmnetdes& window_;
};

class frmnetdes final : public QMainWindow {
    Q_OBJECT
public:
    frmnetdes(Simulation& sim, Prompts& prompts, designer::DialogHost& dialogs,
              QWidget* parent = nullptr);
    ~frmnetdes() override;

    designer::Designer& model() { return *model_; }
    QTreeWidget* palette() const { return treDevices_; }
    DesignCanvas* canvas() const { return picNetwork_; }
    DesignFrame* frame() const { return framnetdes_; }
    QTextEdit* description_box() const { return txtnetdes_; }

    // The palette's selected node text ("" when none).
    std::string selected_palette_text() const;
    // Drops the palette's selected item at canvas point `at`, as a drop on
    // the canvas does once the drag has ended.
    void picNetwork_DragDrop(QPoint at);
    void framnetdes_DragDrop();

    void cmdopen_Click();
    void cmdsave_Click();
    void cmdexport_Click();
    void cmdcancel_Click();
    void cmdexit_Click();

    // Canvas events (the canvas forwards them).
    void picNetwork_MouseDown(Qt::MouseButton button, QPoint at, QPoint global);
    void picNetwork_MouseMove(bool left_held, QPoint at);
    void picNetwork_MouseUp(QPoint at);
    void picNetwork_DblClick();

    // The device pop-up menu's entries.
    void mnucondev_Click();
    void mnudevprop_Click();
    void mnuremcon_Click();
    void mnuremdev_Click();

    // Shows the model's state: canvas, pointer and description.
    void refresh();

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_palette();
    void build_buttons();
    void build_menus();
    void show_description();
    void place_buttons(int width);
    int minimum_width() const;
    // True when canvas point `at` lies in the part of the canvas the frame
    // shows.
    bool shows_canvas_point(QPoint at) const;

    Simulation& sim_;
    WindowPrompts prompts_;
    std::unique_ptr<designer::Designer> model_;
    picture::BmpPictureRenderer renderer_;
    QTreeWidget* treDevices_ = nullptr;
    DesignFrame* framnetdes_ = nullptr;
    DesignCanvas* picNetwork_ = nullptr;
    QTextEdit* txtnetdes_ = nullptr;
    std::vector<QPushButton*> buttons_;
    bool cancel_exit_ = false;
    bool showing_description_ = false;
};

}  // namespace trallis::ui
