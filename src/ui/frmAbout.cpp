/*
 * Builds the About dialog at a fixed designed size: named labels for the icon, title, version and
 * notice, a separator and an OK button, all placed in twips. The dialog is then centred on the
 * primary screen.
 */
#include "ui/frmAbout.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "ui/dialogs.h"
#include "ui/form_resizer.h"

namespace trallis::ui {

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmAbout");
    setWindowTitle("About " + application_title());
    // The dialog frees itself when closed, and closing it never counts towards ending the program.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(twips(5730), twips(2115));

    auto* icon = new QLabel(this);
    icon->setObjectName("picIcon");
    icon->setGeometry(twips(240), twips(240), twips(540), twips(540));
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(icon->size()));

    auto* title = new QLabel("trallis Network Simulator", this);
    title->setObjectName("lblTitle");
    QFont f = title->font();
    f.setBold(true);
    // The title is bold and 1.3 times the inherited point size, so 9 points become 11.7.
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    title->setGeometry(twips(1050), twips(240), twips(4500), twips(420));
    lblVersion_ = new QLabel(kProgramVersion, this);
    lblVersion_->setObjectName("lblVersion");
    lblVersion_->setGeometry(twips(1050), twips(780), twips(3885), twips(225));
    auto* rights = new QLabel("Copyright (c) 2026 the trallis authors", this);
    rights->setObjectName("lblDescription");
    rights->setWordWrap(true);
    rights->setGeometry(twips(1050), twips(1125), twips(3885), twips(330));

    auto* line = new QFrame(this);
    line->setObjectName("Line1");
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(twips(120), twips(1560), twips(5490), 2);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdOK");
    ok->setGeometry(twips(4320), twips(1680), twips(1260), twips(345));
    ok->setDefault(true);  // Enter; Esc closes a dialog by itself
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // rect().center() is half the dialog's size, so the top-left moves to the point that puts the
    // dialog's centre on the centre of the screen's available area. With no primary screen the
    // dialog stays where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

}  // namespace trallis::ui
