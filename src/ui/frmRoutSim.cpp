/*
 * Shows the simulator: a console, a row of buttons, a clock label and a progress bar, and links
 * them to the simulation both ways. Keys, pastes and clicks on the console go into console_model_,
 * which changes the simulation. The simulation answers through this window as its observer,
 * appending or replacing console text, enabling buttons, showing progress and starting or stopping
 * the ping timer. form_load, run by the constructor after build, installs the window as observer
 * and keeps the previous one, opens the simulator and enables every button. form_unload undoes
 * this. It runs from closeEvent or from the destructor, and open_ makes sure it runs once.
 */
#include "ui/frmRoutSim.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "cli/pasted_text.h"
#include "cli/session_actions.h"
#include "cli/simulator_session.h"
#include "platform/clock.h"
#include "shell/window_placement.h"
#include "simulation/prompts.h"
#include "simulation/simulation.h"
#include "ui/banners.h"
#include "ui/console_widget.h"
#include "ui/form_resizer.h"
#include "ui/frmNetdgm.h"
#include "ui/help_pages.h"
#include "ui/tip_boxes.h"
#include "ui/window_position.h"

namespace trallis::ui {

namespace {

// The seven buttons the simulation may switch by name; button() finds only these, and form_load
// enables each of them.
constexpr const char* kButtonNames[] = {"cmdopenexport", "cmdSaveConfig", "cmdLoadConfig",
                                        "cmdNwDgm",      "cmdViewLabs",   "cmdExit",
                                        "cmdSupCmds"};

}  // namespace

// build must come before form_load, which uses the widgets it creates.
frmRoutSim::frmRoutSim(Simulation& sim, Prompts& prompts, shell::Resizer& resizer, QWidget* parent)
    : QWidget(parent), sim_(sim), console_model_(sim), prompts_(prompts, *this), resizer_(resizer) {
    build();
    form_load();
}

frmRoutSim::~frmRoutSim() {
    // A window destroyed without being closed still unloads, so the simulation gets its previous
    // observer back instead of keeping this one.
    if (open_) form_unload();
}

void frmRoutSim::build() {
    setObjectName("frmRoutSim");
    setWindowTitle("Network Simulator");
    // With WA_QuitOnClose off, closing this window does not end the application; the main window
    // shows again instead.
    setAttribute(Qt::WA_QuitOnClose, false);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(11.25);
    f.setBold(true);
    setFont(f);
    resize(twips(11880), twips(8310));
    setMouseTracking(true);

    const Banners banners = add_banners(this, windowTitle());
    // The left banner is kept so changeEvent can redraw it when the caption changes.
    Picture1_ = banners.left;
    Picture2_ = banners.right;

    cmdopenexport_ = make_button("cmdopenexport", "&Open Exported File", 0, 1320, 1935, 460);
    cmdSaveConfig_ = make_button("cmdSaveConfig", "&Save Config", 1920, 1320, 1935, 460);
    cmdLoadConfig_ = make_button("cmdLoadConfig", "&Load Config", 3840, 1320, 1935, 460);
    cmdNwDgm_ = make_button("cmdNwDgm", "N/W &Diagram", 5760, 1320, 2055, 460);
    cmdViewLabs_ = make_button("cmdViewLabs", "Lab &Manual", 7800, 1320, 2175, 460);
    cmdExit_ = make_button("cmdExit", "E&xit", 9960, 1320, 1935, 460);
    // The supported-commands page is reached from elsewhere; its button is
    // kept, hidden at all times.
    cmdSupCmds_ = make_button("cmdSupCmds", "Supported &Commands", 0, 1320, 1935, 460);
    cmdSupCmds_->hide();

    lblConsole_ = new QLabel("Console", this);
    lblConsole_->setObjectName("lblConsole");
    lblConsole_->setGeometry(0, twips(1800), twips(13095), twips(405));
    lblTime_ = new QLabel(this);
    lblTime_->setObjectName("lblTime");
    lblTime_->setGeometry(twips(7080), twips(1800), twips(4335), twips(375));
    lblTime_->setToolTip("Current System Time & Date.");

    txtConsole_ = new ConsoleWidget(sim_.console, this);
    txtConsole_->setObjectName("txtConsole");
    txtConsole_->setGeometry(0, twips(2280), twips(11895), twips(6015));
    // The widget only passes input on; these hooks send keys, pastes and clicks to console_model_,
    // and the caret comes back from it.
    txtConsole_->on_key = [this](QKeyEvent* e) { txtConsole_Key(e); };
    // The widget asks this to decide whether Ctrl+C belongs to the console; the answer is yes only
    // while a ping runs.
    txtConsole_->console_takes_ctrl_c = [this] { return sim_.progress.ping_running; };
    txtConsole_->on_paste = [this](const QString& text) { txtConsole_Paste(text); };
    txtConsole_->on_click = [this](std::size_t offset) { console_model_.click_at(offset); };
    txtConsole_->caret_of = [this] { return console_model_.caret(); };

    ProgressBar1_ = new QProgressBar(this);
    ProgressBar1_->setObjectName("ProgressBar1");
    ProgressBar1_->setGeometry(0, twips(7920), twips(2895), twips(375));
    // The bar stays hidden until the simulation calls progress_bar; form_load stretches it along
    // the bottom edge.
    ProgressBar1_->hide();

    // The six visible buttons get tip boxes; cmdSupCmds_ is left out because it never shows.
    tips_ = new TipBoxes(this, {cmdopenexport_, cmdSaveConfig_, cmdLoadConfig_, cmdNwDgm_,
                                cmdViewLabs_, cmdExit_});
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Picture1_),
                       static_cast<QWidget*>(Picture2_), txtConsole_->viewport()})
        tips_->hide_on_mouse(w);

    tmrPingDisplay_ = new QTimer(this);
    tmrPingDisplay_->setObjectName("tmrPingDisplay");
    // Both timers tick once a second; progress_timer starts and stops the ping timer, and
    // form_load starts the clock timer.
    tmrPingDisplay_->setInterval(1000);
    connect(tmrPingDisplay_, &QTimer::timeout, this, &frmRoutSim::tmrPingDisplay_Timer);
    tmrTimeDisplay_ = new QTimer(this);
    tmrTimeDisplay_->setObjectName("tmrTimeDisplay");
    tmrTimeDisplay_->setInterval(1000);
    connect(tmrTimeDisplay_, &QTimer::timeout, this, &frmRoutSim::tmrTimeDisplay_Timer);

    connect(cmdExit_, &QPushButton::clicked, this, &frmRoutSim::cmdExit_Click);
    connect(cmdLoadConfig_, &QPushButton::clicked, this, &frmRoutSim::cmdLoadConfig_Click);
    connect(cmdSaveConfig_, &QPushButton::clicked, this, &frmRoutSim::cmdSaveConfig_Click);
    connect(cmdopenexport_, &QPushButton::clicked, this, &frmRoutSim::cmdopenexport_Click);
    connect(cmdNwDgm_, &QPushButton::clicked, this, &frmRoutSim::cmdNwDgm_Click);
    connect(cmdViewLabs_, &QPushButton::clicked, this, &frmRoutSim::cmdViewLabs_Click);
    connect(cmdSupCmds_, &QPushButton::clicked, this, &frmRoutSim::cmdSupCmds_Click);

    // Focusing the window focuses the console.
    setFocusProxy(txtConsole_);
}

QPushButton* frmRoutSim::make_button(const char* name, const QString& caption, int left, int top,
                                     int width, int height) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    f.setBold(false);  // not the window's bold
    b->setFont(f);
    b->setGeometry(twips(left), twips(top), twips(width), twips(height));
    // Buttons never take focus, so clicking one leaves typing in the console, and without
    // auto-default Enter in the console never presses a button.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    return b;
}

QPushButton* frmRoutSim::button(const char* name) const {
    // Names outside kButtonNames and controls that are not direct children give null, so
    // button_enabled ignores them.
    for (const char* known : kButtonNames)
        if (qstrcmp(known, name) == 0) return findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
    return nullptr;
}

void frmRoutSim::set_button_enabled(const char* name, bool enabled) {
    // The qualified name calls the namespace-level function with the simulation rather than this
    // member again; the widget changes only when the simulation calls button_enabled.
    trallis::set_button_enabled(sim_, name, enabled);
}

// ---- opening and closing ---------------------------------------------------

void frmRoutSim::form_load() {
    restore_window_position(*this, shell::kSimulatorSection,
                            [this] { resize_form_controls(resizer_, this, this); });
    // The previous observer is kept so form_unload can hand the callbacks back to it.
    previous_observer_ = sim_.observer;
    sim_.observer = this;
    open_ = true;
    // After the restored size is known, the bar spans the window's full width at its bottom edge.
    ProgressBar1_->setGeometry(0, height() - ProgressBar1_->height(), width(),
                               ProgressBar1_->height());

    // An empty result means the simulator opened; any other text is shown after the console has
    // been drawn.
    const std::string failed = open_simulator(sim_);
    // A new window has every button enabled, also when the last one closed
    // during a ping (whose end would give back that window's buttons).
    for (const char* name : kButtonNames) set_button_enabled(name, true);
    // Replacing from offset 0 redraws the whole console text.
    render_console();
    if (!failed.empty()) prompts_.message(failed, "", Icon::none);
    // The label gets its first time at the first tick, one second on, unless clock_shown sets it
    // sooner.
    tmrTimeDisplay_->start();
}

void frmRoutSim::form_unload() {
    save_window_position(*this, shell::kSimulatorSection);
    // The timers stop before the simulator closes, so no tick reaches a closed simulator.
    tmrPingDisplay_->stop();
    tmrTimeDisplay_->stop();
    close_simulator(sim_);
    // Restoring the observer before clearing open_ stops further callbacks to this window.
    sim_.observer = previous_observer_;
    open_ = false;
}

void frmRoutSim::closeEvent(QCloseEvent* event) {
    if (open_) form_unload();
    // The network diagram closes with this window; the main window closes
    // the lab manual when it hears of it.
    if (diagram_) diagram_->close();
    event->accept();
    // The main window hears of the close through this signal.
    emit closed();
}

void frmRoutSim::changeEvent(QEvent* event) {
    // setWindowTitle in build runs before the banners exist, so the Picture1_ check skips that
    // first change.
    QWidget::changeEvent(event);
    // The opener sets the caption once the window shows: the banner follows.
    if (event->type() == QEvent::WindowTitleChange && Picture1_)
        Picture1_->setPixmap(banner_left(Picture1_->pixmap().size(), windowTitle()));
}

void frmRoutSim::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    txtConsole_->setFocus();
    // The frame is known once the window shows: a restored place that
    // leaves part of it off the screen is corrected then.
    QTimer::singleShot(0, this, [this] { keep_frame_on_screen(*this); });
}

void frmRoutSim::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    resize_form_controls(resizer_, this, this);
}

// ---- buttons -----------------------------------------------------------------

void frmRoutSim::cmdExit_Click() { close(); }

void frmRoutSim::cmdLoadConfig_Click() {
    // Each dialog action returns focus to the console, since the buttons never hold it.
    session::load_config(sim_, prompts_);
    txtConsole_->setFocus();
}

void frmRoutSim::cmdSaveConfig_Click() {
    session::save_config(sim_, prompts_);
    txtConsole_->setFocus();
}

void frmRoutSim::cmdopenexport_Click() {
    session::open_exported_file(sim_, prompts_);
    txtConsole_->setFocus();
}

frmNetdgm* frmRoutSim::diagram() const { return diagram_; }

void frmRoutSim::cmdNwDgm_Click() {
    // One diagram is reused while diagram_ holds it; a new one has no parent, so it is its own
    // top-level window.
    if (!diagram_) {
        diagram_ = new frmNetdgm(sim_, prompts_, resizer_);
        connect(diagram_, &frmNetdgm::closed, this, [this] { txtConsole_->setFocus(); });
    }
    diagram_->show();
    diagram_->raise();
}

void frmRoutSim::cmdViewLabs_Click() {
    // Only one lab manual may be open; otherwise the request goes to the main window through the
    // signal.
    if (sim_.window.labs_window_open) {
        prompts_.message("Already opened, it's in minimized mode", "", Icon::none);
        return;
    }
    emit lab_manual_requested();
}

void frmRoutSim::cmdSupCmds_Click() {
    // The simulator is disabled while the commands page is open and is enabled again by the page's
    // closed signal.
    setEnabled(false);
    auto* page = new frmSupportedcommands(
        QString::fromStdString(sim_.file("help/html/commands_index.htm").string()),
        QString::fromStdString(sim_.file("simulator-logo.gif").string()));
    connect(page, &frmSupportedcommands::closed, this, [this] {
        setEnabled(true);
        txtConsole_->setFocus();
    });
    // The page keeps its x position and is moved down to 650 twips.
    page->move(page->x(), twips(650));
    page->show();
}

// ---- console, timers, observer ----------------------------------------------

void frmRoutSim::txtConsole_Key(QKeyEvent* event) {
    // Any key hides the tip boxes first.
    tips_->hide_tooltips();
    // Cursor and editing keys are handled by console_model_, not by the widget, and end the
    // handling here.
    switch (event->key()) {
    case Qt::Key_Up:
        console_model_.key_up();
        return;
    case Qt::Key_Down:
        console_model_.key_down();
        return;
    case Qt::Key_Left:
        console_model_.key_left();
        return;
    case Qt::Key_Right:
        console_model_.key_right();
        return;
    case Qt::Key_Home:
        console_model_.key_home();
        return;
    case Qt::Key_End:
        console_model_.key_end();
        return;
    case Qt::Key_Delete:
        console_model_.key_delete();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        console_model_.key_press(kKeyEnter);
        return;
    case Qt::Key_Backspace:
        console_model_.key_press(kKeyBackspace);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        console_model_.key_press(kKeyTab);
        return;
    default:
        break;
    }
    // Ctrl+C is checked before the modifier filter below, which would otherwise drop it.
    if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier)) {
        console_model_.key_press(kKeyCtrlC);
        return;
    }
    // A chord with Ctrl, Alt or Meta is no typing, whatever text it carries.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return;
    // Typed characters; the console is single-byte text, and other control
    // keys mean nothing to it.
    for (const QChar ch : event->text()) {
        const char16_t u = ch.unicode();
        // Only codes 32 to 255 except 127 become bytes: 'A' (65) and 'é' (233) pass, while DEL
        // (127) and '€' (U+20AC) are dropped; the 255 limit makes the char cast lossless.
        if (u >= 32 && u != 127 && u <= 255) console_model_.key_press(static_cast<char>(u));
    }
}

void frmRoutSim::txtConsole_Paste(const QString& text) {
    tips_->hide_tooltips();
    // The text goes over as UTF-8, and pasted_bytes turns it into the console's bytes.
    const QByteArray utf8 = text.toUtf8();
    console_model_.paste(
        pasted_bytes(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

void frmRoutSim::render_console() { txtConsole_->text_replaced(0); }

// While a ping runs, the model advances its progress once a second.
void frmRoutSim::tmrPingDisplay_Timer() { console_model_.progress_tick(); }

void frmRoutSim::tmrTimeDisplay_Timer() {
    // The label shows the simulation's clock rather than the system time directly.
    lblTime_->setText(QString::fromStdString(clock_text(sim_.clock.now())));
}

void frmRoutSim::beep() { QApplication::beep(); }

// Lets the simulation set the time label between ticks.
void frmRoutSim::clock_shown(const std::string& text) {
    lblTime_->setText(QString::fromStdString(text));
}

void frmRoutSim::button_enabled(const std::string& control, bool enabled) {
    if (QPushButton* b = button(control.c_str())) b->setEnabled(enabled);
}

void frmRoutSim::progress_bar(bool visible, int value, int maximum) {
    // The maximum is set before the value so that a value above the old maximum is not rejected.
    ProgressBar1_->setMaximum(maximum);
    ProgressBar1_->setValue(value);
    ProgressBar1_->setVisible(visible);
}

void frmRoutSim::progress_timer(bool running) {
    if (running)
        tmrPingDisplay_->start();
    else
        tmrPingDisplay_->stop();
}

// The appended text itself is not used; the widget shows the simulation's console text.
void frmRoutSim::console_appended(std::string_view) { txtConsole_->text_appended(); }

// `kept` is how much of the existing console text stays unchanged, and form_load passes 0 to
// redraw all of it.
void frmRoutSim::console_replaced(std::size_t kept) { txtConsole_->text_replaced(kept); }

}  // namespace trallis::ui
