#include "ui/frmMain.h"

#include <QLabel>

#include "cli/simulation.h"

namespace trallis::ui {

frmMain::frmMain(Simulation& sim, QWidget* parent) : QMainWindow(parent), sim_(sim) {
    setObjectName("frmMain");
    setWindowTitle("trallis");
    resize(800, 600);
}

}  // namespace trallis::ui
