/*
 * Two windows show local HTML pages in a QTextBrowser. frmHelp is a plain, resizable window whose
 * browser fills it edge to edge, and it can be reused: show_page loads each page only after
 * checking that the file can be read. frmSupportedcommands loads its one page when it is built and
 * has a fixed layout of logo, rule, browser and Close button. It is deleted once closed, and it
 * emits closed() so that whoever holds a pointer to it can let it go.
 */
#include "ui/help_pages.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "ui/form_resizer.h"

namespace trallis::ui {

frmHelp::frmHelp(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName("frmHelp");
    setWindowTitle("trallis Help");
    // Closing this window does not count toward quitting the application, even when it is the last
    // window open.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_->setObjectName("helpBrowser");
    // Links are not handed to the system's browser.
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    resize(720, 560);
}

bool frmHelp::show_page(const QString& file) {
    // On an unreadable file nothing is loaded, so the page shown before stays.
    if (!QFileInfo(file).isReadable()) return false;
    browser_->setSource(QUrl::fromLocalFile(file));
    return true;
}

frmSupportedcommands::frmSupportedcommands(const QString& page, const QString& logo,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      webSupportedCmds_(new QTextBrowser(this)) {
    setObjectName("frmSupportedcommands");
    setWindowTitle("Supported Commands");
    // After closing, the widget is deleted, so pointers to it must be dropped when closed() is
    // emitted.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(twips(11850), twips(7380));
    auto* picLogo = new QLabel(this);
    picLogo->setObjectName("picLogo");
    picLogo->setPixmap(QPixmap(logo));
    picLogo->adjustSize();
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    // width() is already the fixed width set above, so the rule spans the whole window; moving
    // this above setFixedSize would shorten it.
    line->setGeometry(0, twips(1200), width(), 2);
    webSupportedCmds_->setObjectName("webSupportedCmds");
    webSupportedCmds_->setGeometry(twips(720), twips(1560), twips(10935), twips(5055));
    webSupportedCmds_->setSource(QUrl::fromLocalFile(page));
    auto* close_button = new QPushButton("&Close", this);
    close_button->setObjectName("cmdClose");
    close_button->setGeometry(twips(5520), twips(6840), twips(1718), twips(450));
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
}

void frmSupportedcommands::closeEvent(QCloseEvent* event) {
    // Runs for the Close button and the title bar's close box alike, so closed() is emitted on
    // every close.
    event->accept();
    emit closed();
}

}  // namespace trallis::ui
