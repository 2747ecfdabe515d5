// The network diagram window: the loaded network's picture and description,
// its devices with their interface addresses, and the choice of the
// console's device: from the device box, a hot spot of the picture, or (for a
// network from the designer) a device's place in the picture.
#pragma once

#include <QLabel>
#include <QWidget>
#include <vector>

#include "ui/dialogs.h"

class QComboBox;
class QListWidget;
class QPlainTextEdit;
class QScrollArea;

namespace trallis {
class Prompts;
struct Simulation;
namespace shell {
class Resizer;
}
}  // namespace trallis

namespace trallis::ui {

// The picture; presses and moves on it are reported in picture pixels.
class DiagramPicture : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void pressed(QPoint at);
    void moved(QPoint at);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

class frmNetdgm : public QWidget {
    Q_OBJECT
public:
    // `resizer` holds the run's rescaling records, shared by every window.
    frmNetdgm(Simulation& sim, Prompts& prompts, shell::Resizer& resizer,
              QWidget* parent = nullptr);

    QComboBox* device_box() const { return cboDeviceList_; }
    QListWidget* configuration_list() const { return lstdeviceconf_; }
    DiagramPicture* picture() const { return imgNetDgm_; }
    // The clickable hot spots over the picture, by number.
    const std::vector<QWidget*>& hot_spots() const { return Image1_; }

    void cboDeviceList_Click();
    void cmdSelectExit_Click();
    void Image1_Click(int number);
    void imgNetDgm_MouseDown(QPoint at);

signals:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A press on a hot spot clicks it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a query of the tables at the one error boundary: a failure shows
    // its message (when `shown`; always logged) and changes nothing.
    template <typename Query>
    void guarded(Query&& query, bool shown = true);
    void load_image_hotspots();
    void imgNetDgm_MouseMove(QPoint at);
    // Makes the device the console's device and closes; stays for a name
    // that is not a device of the network or while a ping runs.
    void select_console_device(const std::string& name);

    Simulation& sim_;
    WindowPrompts prompts_;
    shell::Resizer& resizer_;
    QPlainTextEdit* txtNetDesc_ = nullptr;
    QScrollArea* framenetdgm_ = nullptr;
    DiagramPicture* imgNetDgm_ = nullptr;
    QComboBox* cboDeviceList_ = nullptr;
    QListWidget* lstdeviceconf_ = nullptr;
    std::vector<QWidget*> Image1_;
    std::string hotspot_file_;
};

}  // namespace trallis::ui
