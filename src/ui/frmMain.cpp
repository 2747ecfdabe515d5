#include "ui/frmMain.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

#include "shell/menu_tips.h"
#include "shell/window_placement.h"
#include "simulation/prompts.h"
#include "simulation/simulation.h"
#include "ui/designer_dialogs.h"
#include "ui/form_resizer.h"
#include "ui/frmAbout.h"
#include "ui/frmLabs.h"
#include "ui/frmRoutSim.h"
#include "ui/frmnetdes.h"
#include "ui/frmnetworkessential.h"
#include "ui/help_pages.h"
#include "ui/reader_probe.h"
#include "ui/window_position.h"

namespace trallis::ui {

namespace {

// The separator across the top edge is drawn 3 pixels wide at every size.
constexpr int kLine1Thickness = 3;

// Shows a window that was hidden or minimised as it was before: normal or
// maximised, in front and taking the keys.
void bring_back(QWidget& window) {
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace

frmMain::frmMain(Simulation& sim, Prompts& prompts, QWidget* parent)
    : QMainWindow(parent),
      sim_(sim),
      prompts_(prompts),
      window_prompts_(prompts, *this),
      resizer_(twips(75000)) {
    setObjectName("frmMain");
    setWindowTitle("Network Simulator");
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    setFont(f);

    auto* surface = new QWidget(this);
    surface->setObjectName("surface");
    surface->setMouseTracking(true);
    surface->installEventFilter(this);
    setCentralWidget(surface);

    line1_ = new QFrame(surface);
    line1_->setObjectName("Line1");
    line1_->setFrameShape(QFrame::NoFrame);
    line1_->setAutoFillBackground(true);
    QPalette lp = line1_->palette();
    lp.setColor(QPalette::Window, palette().color(QPalette::Active, QPalette::Highlight));
    line1_->setPalette(lp);
    line1_->setGeometry(0, 0, twips(11880), 0);
    mark_line(line1_, kLine1Thickness);

    panel1_ = new QLabel(this);
    panel1_->setObjectName("Panel1");
    build_menus();

    statusBar()->setObjectName("StatusBar1");
    statusBar()->setFixedHeight(twips(375));
    statusBar()->addWidget(panel1_, 1);

    move(twips(60), twips(630));
    resize(twips(11880), twips(7830));

    // Opening: placement, the lab manual flag, the status bar hidden. The
    // layout is brought to the designed size before the first rescale
    // records it, so that the designed geometry is the reference.
    restore_window_position(*this, shell::kMainWindowSection,
                            [this] { rescale_laid_out(resizer_, this, centralWidget()); });
    sim_.window.labs_window_open = false;
    statusBar()->hide();
    // The run ends by Exit (this window's close) alone: the simulator and the
    // designer bring this window back when they close, and no other window
    // closing, not even the last one shown, ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(false);
}

frmMain::~frmMain() = default;

QMenu* frmMain::add_menu(const char* name, const QString& caption) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    // Opening a menu shows the status bar; its tip panel starts empty, as
    // no entry is highlighted yet, and is cleared again when it closes.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        show_status_bar();
        panel1_->clear();
    });
    connect(menu, &QMenu::aboutToHide, panel1_, &QLabel::clear);
    // The pointer leaving the entries (onto the window or a separator) takes
    // the highlight away without a hovered signal.
    menu->installEventFilter(this);
    connect(menu, &QMenu::hovered, this, [this](QAction* action) {
        panel1_->setText(QString::fromStdString(shell::menu_help_text(action->text().toStdString())));
    });
    return menu;
}

QAction* frmMain::add_entry(QMenu* menu, const char* name, const QString& caption) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

void frmMain::build_menus() {
    menuBar()->setObjectName("menuBar");
    connect(menuBar(), &QMenuBar::hovered, this, [this](QAction* action) {
        panel1_->setText(QString::fromStdString(shell::menu_help_text(action->text().toStdString())));
    });

    QMenu* sim = add_menu("mnuRSim", "&Simulator");
    connect(add_entry(sim, "mnuNetSim", "&Network Simulator"), &QAction::triggered, this,
            &frmMain::mnuNetSim_Click);
    connect(add_entry(sim, "mnuRoutSim", "&Router Simulator"), &QAction::triggered, this,
            &frmMain::mnuRoutSim_Click);
    add_entry(sim, "mnuExLabs", "&Example Labs")->setVisible(false);
    sim->addSeparator()->setObjectName("mnuEx");
    connect(add_entry(sim, "mnuExit", "E&xit"), &QAction::triggered, this, &QWidget::close);

    // The designer, the manuals, the help pages and the About box have their
    // entries here; their windows connect to them.
    QMenu* des = add_menu("mnunetdes", "&Network designer");
    open_designer_ = add_entry(des, "mnuopendes", "Open Network Designer");
    connect(open_designer_, &QAction::triggered, this, &frmMain::mnuopendes_Click);

    QMenu* man = add_menu("mnulabman", "&Manuals");
    connect(add_entry(man, "mnunetess", "Networking Essentials"), &QAction::triggered, this,
            &frmMain::mnunetess_Click);
    connect(add_entry(man, "mnujunos", "Lab Exercises"), &QAction::triggered, this,
            &frmMain::mnujunos_Click);

    QMenu* help = add_menu("mnuhelp", "&Help");
    connect(add_entry(help, "mnucont", "&Contents"), &QAction::triggered, this,
            &frmMain::mnucont_Click);
    connect(add_entry(help, "mnudisc", "&Disclaimer"), &QAction::triggered, this,
            &frmMain::mnudisc_Click);
    connect(add_entry(help, "mnuabout", "&About"), &QAction::triggered, this,
            &frmMain::mnuabout_Click);
}

void frmMain::show_status_bar() { statusBar()->show(); }

void frmMain::mnuNetSim_Click() { open_simulator(false, "Network Simulator"); }

void frmMain::mnuRoutSim_Click() { open_simulator(true, "Router Simulator"); }

void frmMain::open_simulator(bool router_variant, const QString& caption) {
    if (simulator_ && simulator_->isVisible()) {
        simulator_->raise();
        simulator_->activateWindow();
        return;
    }
    // Each opening builds the window afresh, every button enabled; building
    // it runs its opening.
    simulator_ = std::make_unique<frmRoutSim>(sim_, prompts_, resizer_);
    connect(simulator_.get(), &frmRoutSim::closed, this, [this] {
        // The lab manual closes with the simulator window.
        if (labs_) labs_->close();
        bring_back(*this);
    });
    connect(simulator_.get(), &frmRoutSim::lab_manual_requested, this,
            &frmMain::simulator_lab_manual);
    // The designer and the simulator write the same device tables: the
    // designer cannot be opened while a simulator window is open.
    open_designer_->setEnabled(false);
    connect(simulator_.get(), &frmRoutSim::closed, this, [this] { open_designer_->setEnabled(true); });
    if (router_variant) {
        for (const char* name :
             {"cmdLoadConfig", "cmdNwDgm", "cmdSaveConfig", "cmdViewLabs", "cmdopenexport"})
            simulator_->set_button_enabled(name, false);
    }
    hide();
    simulator_->show();
    simulator_->setWindowTitle(caption);
    // Without a window manager nothing else would make the new window the
    // one that takes the keys.
    simulator_->activateWindow();
}

void frmMain::mnuopendes_Click() {
    if (simulator_ && simulator_->isVisible()) return;
    if (designer_ && designer_->isVisible()) {
        designer_->raise();
        designer_->activateWindow();
        return;
    }
    if (!designer_host_) {
        designer_dialogs_ = std::make_unique<DesignerDialogs>(prompts_);
        designer_host_ = designer_dialogs_.get();
    }
    // The last window goes before the new one opens: each opening starts afresh.
    designer_.reset();
    designer_ = std::make_unique<frmnetdes>(sim_, prompts_, *designer_host_);
    if (designer_dialogs_) designer_dialogs_->set_parent(designer_.get());
    connect(designer_.get(), &frmnetdes::closed, this, [this] { bring_back(*this); });
    hide();
    designer_->show();
}

void frmMain::resize_controls() { resize_form_controls(resizer_, this, centralWidget()); }

void frmMain::note_window_state() {
    if (isMinimized())
        main_window_state_ = "1";
    else if (isMaximized())
        main_window_state_ = "2";
    else
        main_window_state_ = "0";
}

void frmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The frame is known once the window shows: a restored place that
    // leaves part of it off the screen is corrected then.
    QTimer::singleShot(0, this, [this] { keep_frame_on_screen(*this); });
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    resize_controls();
    note_window_state();
}

void frmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) note_window_state();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (auto* menu = qobject_cast<QMenu*>(watched)) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::Leave) {
            // The menu moves its highlight when it handles the event: look
            // once it has.
            QTimer::singleShot(0, this, [this, menu = QPointer<QMenu>(menu)] {
                if (menu && menu->isVisible() && !menu->activeAction()) panel1_->clear();
            });
        }
        return QMainWindow::eventFilter(watched, event);
    }
    if (watched == centralWidget()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
            statusBar()->hide();
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event) {
    save_window_position(*this, shell::kMainWindowSection);
    if (labs_) labs_->close();
    if (window_prompts_.ask("Do you want to exit?", "Exit", Icon::none, Buttons::yes_no) !=
        Answer::yes) {
        event->ignore();
        return;
    }
    // An open designer asks about its unsaved design first; its Cancel keeps
    // the run going.
    if (designer_ && designer_->isVisible() && !designer_->close()) {
        event->ignore();
        return;
    }
    event->accept();
    // Ends the run at once: windows still open go without their closing steps.
    QCoreApplication::exit(0);
}

// ---- labs, manuals, help ----------------------------------------------------

frmLabs* frmMain::lab_manual() const { return labs_; }
frmnetworkessential* frmMain::networking_essentials() const { return essentials_; }
frmAbout* frmMain::about_box() const { return about_; }
frmHelp* frmMain::help_window() const { return help_; }

frmRoutSim* frmMain::show_simulator() {
    if (!simulator_ || !simulator_->isVisible()) mnuNetSim_Click();
    // A minimised simulator comes up as well.
    bring_back(*simulator_);
    simulator_->raise();
    return simulator_.get();
}

frmLabs* frmMain::show_lab_manual() {
    if (!labs_) {
        labs_ = new frmLabs(*this, sim_, prompts_);
        labs_->setAttribute(Qt::WA_DeleteOnClose);
        connect(labs_, &frmLabs::closed, this, &frmMain::lab_manual_closed);
    }
    labs_->show();
    labs_->raise();
    return labs_;
}

void frmMain::mnujunos_Click() {
    if (!pdf_reader_check(window_prompts_, sim_.program_folder)) return;
    show_lab_manual();
    sim_.window.labs_window_open = true;
    findChild<QAction*>("mnujunos")->setEnabled(false);
}

void frmMain::simulator_lab_manual() {
    // Asked from the simulator window's button, while this window is hidden.
    WindowPrompts over_simulator(prompts_, *simulator_);
    if (!pdf_reader_check(over_simulator, sim_.program_folder)) return;
    simulator_->set_button_enabled("cmdViewLabs", false);
    show_lab_manual();
}

void frmMain::lab_manual_closed() {
    sim_.window.labs_window_open = false;
    if (simulator_ && simulator_->isVisible()) simulator_->set_button_enabled("cmdViewLabs", true);
    findChild<QAction*>("mnujunos")->setEnabled(true);
}

void frmMain::mnunetess_Click() {
    if (!pdf_reader_check(window_prompts_, sim_.program_folder)) return;
    essentials_ = new frmnetworkessential(*this, sim_);
    QAction* entry = findChild<QAction*>("mnunetess");
    connect(essentials_, &frmnetworkessential::closed, this, [entry] { entry->setEnabled(true); });
    if (main_window_state_ == "2")
        essentials_->showMaximized();
    else
        essentials_->show();
    entry->setEnabled(false);
}

void frmMain::show_help(const QString& page) {
    if (!help_) help_ = new frmHelp;
    help_->setAttribute(Qt::WA_DeleteOnClose);
    // A missing page is passed over silently, as a missing help topic is.
    if (!help_->show_page(page)) return;
    help_->show();
    help_->raise();
}

void frmMain::mnucont_Click() {
    show_help(QString::fromStdString(sim_.file("help/index.htm").string()));
}

void frmMain::mnudisc_Click() {
    show_help(QString::fromStdString(sim_.file("help/disclaimer.htm").string()));
}

void frmMain::mnuabout_Click() {
    // One About box at a time: a second choice brings it to the front.
    if (!about_) about_ = new frmAbout;
    about_->show();
    about_->raise();
    about_->activateWindow();
}

}  // namespace trallis::ui
