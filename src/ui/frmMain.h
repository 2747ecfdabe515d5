// The main window: the simulator, the designer, the labs and the manuals
// are opened from its menus. It hides while the simulator window is open.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>

#include "shell/resizer.h"
#include "ui/dialogs.h"

class QAction;
class QEvent;
class QFrame;
class QLabel;
class QMenu;

namespace trallis {
class Prompts;
struct Simulation;
}
namespace trallis::designer {
class DialogHost;
}

namespace trallis::ui {

class DesignerDialogs;
class frmAbout;
class frmHelp;
class frmLabs;
class frmnetworkessential;
class frmRoutSim;
class frmnetdes;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain(Simulation& sim, Prompts& prompts, QWidget* parent = nullptr);
    ~frmMain() override;

    // "0" normal, "1" minimised, "2" maximised; empty until the first resize.
    const QString& main_window_state() const { return main_window_state_; }
    // The simulator window while one is open (or its last one), else null.
    frmRoutSim* simulator() const { return simulator_.get(); }
    // The run's resizer records, shared by every window.
    shell::Resizer& resizer() { return resizer_; }

    // The designer window while one is open (or its last one), else null.
    frmnetdes* designer() const { return designer_.get(); }
    // The designer's dialogs go here instead of to real windows (tests).
    void set_designer_dialogs(designer::DialogHost* dialogs) { designer_host_ = dialogs; }

    // Menu entries.
    void mnuNetSim_Click();
    void mnuRoutSim_Click();
    void mnuopendes_Click();
    void mnujunos_Click();
    void mnunetess_Click();
    void mnucont_Click();
    void mnudisc_Click();
    void mnuabout_Click();

    // The lab, manual and help windows while they are open (else null).
    frmLabs* lab_manual() const;
    frmnetworkessential* networking_essentials() const;
    frmAbout* about_box() const;
    frmHelp* help_window() const;
    // The title of the node last clicked in a manual's tree.
    QString& selected_lab() { return selected_lab_; }
    // Shows the simulator window, opening it as "Network Simulator" (with a
    // fresh simulation) when it is not open.
    frmRoutSim* show_simulator();
    // Shows the lab manual window, opening it when it is not open.
    frmLabs* show_lab_manual();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_menus();
    QMenu* add_menu(const char* name, const QString& caption);
    QAction* add_entry(QMenu* menu, const char* name, const QString& caption);
    void show_status_bar();
    void open_simulator(bool router_variant, const QString& caption);
    void resize_controls();
    void note_window_state();
    void simulator_lab_manual();
    void lab_manual_closed();
    void show_help(const QString& page);

    Simulation& sim_;
    Prompts& prompts_;
    // The main window's own questions.
    WindowPrompts window_prompts_;
    shell::Resizer resizer_;
    QString main_window_state_;
    QLabel* panel1_ = nullptr;
    QFrame* line1_ = nullptr;
    std::unique_ptr<frmRoutSim> simulator_;
    std::unique_ptr<DesignerDialogs> designer_dialogs_;
    designer::DialogHost* designer_host_ = nullptr;
    std::unique_ptr<frmnetdes> designer_;
    QAction* open_designer_ = nullptr;
    QPointer<frmLabs> labs_;
    QPointer<frmnetworkessential> essentials_;
    QPointer<frmAbout> about_;
    QPointer<frmHelp> help_;
    QString selected_lab_;
};

}  // namespace trallis::ui
