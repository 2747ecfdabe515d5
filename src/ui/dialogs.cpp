#include "ui/dialogs.h"

#include <QFileDialog>
#include <QMessageBox>

namespace trallis::ui {

QString application_title() { return QStringLiteral("trallis"); }

void MessageBoxDialogs::message(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void MessageBoxDialogs::message_with_icon(QWidget* parent, const QString& text,
                                          const QString& title, Icon icon) {
    QMessageBox box(icon == Icon::critical ? QMessageBox::Critical : QMessageBox::Information,
                    title, text, QMessageBox::Ok, parent);
    box.exec();
}

bool MessageBoxDialogs::ask_yes_no(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    return box.exec() == QMessageBox::Yes;
}

QString MessageBoxDialogs::choose_file(QWidget* parent, const QString& title,
                                       const QString& filter, const QString& folder, bool save) {
    return save ? QFileDialog::getSaveFileName(parent, title, folder, filter)
                : QFileDialog::getOpenFileName(parent, title, folder, filter);
}

}  // namespace trallis::ui
