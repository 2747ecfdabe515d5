// The main window: the simulator, the designer, the labs and the manuals
// are opened from its menus.
#pragma once

#include <QMainWindow>

namespace trallis {
struct Simulation;
}

namespace trallis::ui {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(Simulation& sim, QWidget* parent = nullptr);

private:
    Simulation& sim_;
};

}  // namespace trallis::ui
