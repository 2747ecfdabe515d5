// The simulator window: a row of buttons, a clock and the console of the
// active device. Building the window opens a simulation (the default lab
// network, the welcome text); closing it ends the simulation and shows the
// main window again.
#pragma once

#include <QPointer>
#include <QWidget>

#include "cli/console.h"
#include "simulation/observer.h"
#include "ui/dialogs.h"

class QAbstractButton;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace trallis {
class Prompts;
struct Simulation;
namespace shell {
class Resizer;
}
}  // namespace trallis

namespace trallis::ui {

class ConsoleWidget;
class frmNetdgm;
class frmSupportedcommands;
class TipBoxes;

class frmRoutSim : public QWidget, private SimulationObserver {
    Q_OBJECT
public:
    frmRoutSim(Simulation& sim, Prompts& prompts, shell::Resizer& resizer,
               QWidget* parent = nullptr);
    ~frmRoutSim() override;

    // A button by its control name ("cmdLoadConfig", ...).
    QPushButton* button(const char* name) const;
    // Enables or disables a button through the simulation, which keeps the
    // states that a ping gives back when it ends.
    void set_button_enabled(const char* name, bool enabled);

    ConsoleWidget* console() const { return txtConsole_; }
    TipBoxes* tips() const { return tips_; }
    QLabel* clock_label() const { return lblTime_; }
    QTimer* progress_timer_control() const { return tmrPingDisplay_; }

    // Timer ticks (the timers call them once a second; tests call them).
    void tmrPingDisplay_Timer();
    void tmrTimeDisplay_Timer();

    // Buttons.
    void cmdExit_Click();
    void cmdNwDgm_Click();
    void cmdViewLabs_Click();
    void cmdSupCmds_Click();

    // The network diagram window while it is open (else null).
    frmNetdgm* diagram() const;

signals:
    // The window has closed; the main window shows itself again.
    void closed();
    // "Lab Manual" asks for the lab manual window (the main window runs the
    // reader check and opens it).
    void lab_manual_requested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // SimulationObserver
    void beep() override;
    void clock_shown(const std::string& text) override;
    void button_enabled(const std::string& control, bool enabled) override;
    void progress_bar(bool visible, int value, int maximum) override;
    void progress_timer(bool running) override;
    void console_appended(std::string_view text) override;
    void console_replaced(std::size_t kept) override;

    void build();
    QPushButton* make_button(const char* name, const QString& caption, int left, int top,
                             int width, int height);
    void form_load();
    void form_unload();
    void render_console();
    void txtConsole_Key(QKeyEvent* event);
    void txtConsole_Paste(const QString& text);
    void cmdLoadConfig_Click();
    void cmdSaveConfig_Click();
    void cmdopenexport_Click();

    Simulation& sim_;
    Console console_model_;
    WindowPrompts prompts_;
    shell::Resizer& resizer_;
    SimulationObserver* previous_observer_ = nullptr;
    bool open_ = false;

    QPushButton* cmdopenexport_ = nullptr;
    QPushButton* cmdSaveConfig_ = nullptr;
    QPushButton* cmdLoadConfig_ = nullptr;
    QPushButton* cmdNwDgm_ = nullptr;
    QPushButton* cmdViewLabs_ = nullptr;
    QPushButton* cmdExit_ = nullptr;
    QPushButton* cmdSupCmds_ = nullptr;
    QLabel* Picture1_ = nullptr;
    QLabel* Picture2_ = nullptr;
    QLabel* lblConsole_ = nullptr;
    QLabel* lblTime_ = nullptr;
    ConsoleWidget* txtConsole_ = nullptr;
    QProgressBar* ProgressBar1_ = nullptr;
    TipBoxes* tips_ = nullptr;
    QPointer<frmNetdgm> diagram_;
    QTimer* tmrPingDisplay_ = nullptr;
    QTimer* tmrTimeDisplay_ = nullptr;
};

}  // namespace trallis::ui
