// The actions for one lab picked in the lab manual's tree: View Lab shows
// its page of the manual, Load Lab loads its network into the simulator,
// Cancel goes back to the manual.
#pragma once

#include <QWidget>

#include "ui/dialogs.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace trallis {
class Prompts;
struct Simulation;
}

namespace trallis::ui {

class frmMain;

class frmviewandloadlab : public QWidget {
    Q_OBJECT
public:
    frmviewandloadlab(frmMain& main, Simulation& sim, Prompts& prompts, QWidget* parent = nullptr);

    void cmdviewlab_Click();
    void cmdloadlab_Click();
    void cmdcancel_Click();
    // Shows the lab manual at the lab's page and closes this window.
    void show_lab_in_manual();
    // Closes without showing the manual again (the manual itself is closing).
    void close_without_manual();

    QPlainTextEdit* title_box() const { return txtlabname_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmMain& main_;
    Simulation& sim_;
    WindowPrompts prompts_;
    QPlainTextEdit* txtlabname_ = nullptr;
    QLabel* lblnote_ = nullptr;
    QProgressBar* ProgressBar1_ = nullptr;
    bool show_manual_on_close_ = true;
};

}  // namespace trallis::ui
