#include "ui/dialogs.h"

#include <QMessageBox>

namespace trallis::ui {

QString application_title() { return QStringLiteral("trallis"); }

void MessageBoxDialogs::message(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool MessageBoxDialogs::ask_yes_no(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    return box.exec() == QMessageBox::Yes;
}

}  // namespace trallis::ui
