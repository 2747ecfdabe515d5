#include "ui/frmviewandloadlab.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include "cli/session_actions.h"
#include "platform/text_file.h"
#include "shell/lab_index.h"
#include "shell/manual_destinations.h"
#include "simulation/simulation.h"
#include "ui/console_widget.h"
#include "ui/form_resizer.h"
#include "ui/frmLabs.h"
#include "ui/frmMain.h"
#include "ui/frmRoutSim.h"
#include "ui/pdf_pane.h"

namespace trallis::ui {

namespace {

QPushButton* make_button(QWidget* parent, const char* name, const QString& caption, int left) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(twips(left), twips(2640), twips(1455), twips(375));
    return b;
}

}  // namespace

frmviewandloadlab::frmviewandloadlab(frmMain& main, Simulation& sim, Prompts& prompts,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      main_(main), sim_(sim), prompts_(prompts, *this) {
    setObjectName("frmviewandloadlab");
    setWindowTitle("Router Simulator - Labs");
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(twips(7185), twips(3495));

    txtlabname_ = new QPlainTextEdit(this);
    txtlabname_->setObjectName("txtlabname");
    txtlabname_->setReadOnly(true);
    txtlabname_->setFrameShape(QFrame::NoFrame);
    // As wide as the note below and room for three lines: the longest lab
    // names take two.
    txtlabname_->setGeometry(twips(1080), twips(300), twips(5895), twips(960));
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    txtlabname_->setFont(bold);
    QPalette p = txtlabname_->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Button));
    p.setColor(QPalette::Text, QColor(0, 0, 128));
    txtlabname_->setPalette(p);
    txtlabname_->setPlainText("Lab Exercise- " + main_.selected_lab());

    lblnote_ = new QLabel(this);
    lblnote_->setObjectName("lblnote");
    lblnote_->setWordWrap(true);
    lblnote_->setGeometry(twips(1080), twips(1320), twips(5895), twips(900));
    lblnote_->setText(
        "Note: Please select one of the options below.\n"
        "Click \"View Lab\" button to view this particular lab.\n"
        "Click \"Load Lab\" button to load the particular lab into the simulator.");

    connect(make_button(this, "cmdviewlab", "&View Lab", 1080), &QPushButton::clicked, this,
            &frmviewandloadlab::cmdviewlab_Click);
    connect(make_button(this, "cmdloadlab", "&Load Lab", 2640), &QPushButton::clicked, this,
            &frmviewandloadlab::cmdloadlab_Click);
    connect(make_button(this, "cmdcancel", "&Cancel", 4200), &QPushButton::clicked, this,
            &frmviewandloadlab::cmdcancel_Click);

    // Escape is Cancel, as in a dialog.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
            &frmviewandloadlab::cmdcancel_Click);

    ProgressBar1_ = new QProgressBar(this);
    ProgressBar1_->setObjectName("ProgressBar1");
    ProgressBar1_->setGeometry(0, twips(3120), twips(3255), twips(375));
    ProgressBar1_->hide();

    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmviewandloadlab::cmdviewlab_Click() { show_lab_in_manual(); }

void frmviewandloadlab::cmdloadlab_Click() {
    // The simulator's opening empties the tables that the designer's design
    // lives in: while the designer is open the load is refused before it,
    // with the load's own refusal, and the design stays whole.
    if (sim_.window.designer_open) {
        (void)session::load_lab(sim_, prompts_, main_.selected_lab().toStdString());
        return;
    }
    // The simulator opens first (with a fresh simulation when it was closed),
    // also when the lab then cannot be found.
    frmRoutSim* simulator = main_.show_simulator();
    if (session::load_lab(sim_, prompts_, main_.selected_lab().toStdString()).refused()) return;
    show_lab_in_manual();
    if (simulator) {
        simulator->raise();
        simulator->activateWindow();
        simulator->console()->setFocus();
    }
}

void frmviewandloadlab::cmdcancel_Click() { close(); }

void frmviewandloadlab::show_lab_in_manual() {
    const std::string destination = topic_destination(
        read_lines(sim_.file(std::string(kLabManualIndex))), main_.selected_lab().toStdString());
    frmLabs* labs = main_.show_lab_manual();
    if (labs) labs->viewer()->go_to_destination(QString::fromStdString(destination));
    show_manual_on_close_ = false;
    close();
}

void frmviewandloadlab::close_without_manual() {
    show_manual_on_close_ = false;
    close();
}

void frmviewandloadlab::closeEvent(QCloseEvent* event) {
    // Cancel and the close box alike take the learner back to the manual.
    if (show_manual_on_close_) main_.show_lab_manual();
    event->accept();
}

}  // namespace trallis::ui
