// Modal questions and messages of the windows, behind one small interface
// so that tests can answer them.
#pragma once

#include <QString>

class QWidget;

namespace trallis::ui {

// The title of message boxes that have none of their own.
QString application_title();

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // A message with the OK button alone.
    virtual void message(QWidget* parent, const QString& text, const QString& title) = 0;
    // A message with the OK button alone and an icon.
    enum class Icon { critical, information };
    virtual void message_with_icon(QWidget* parent, const QString& text, const QString& title,
                                   Icon /*icon*/) {
        message(parent, text, title);
    }
    // A question with the buttons Yes and No and no icon; true on Yes.
    virtual bool ask_yes_no(QWidget* parent, const QString& text, const QString& title) = 0;
    // The common open or save dialog; the chosen path, or empty when cancelled.
    virtual QString choose_file(QWidget* parent, const QString& title, const QString& filter,
                                const QString& folder, bool save) = 0;
};

// The real boxes.
class MessageBoxDialogs final : public Dialogs {
public:
    void message(QWidget* parent, const QString& text, const QString& title) override;
    void message_with_icon(QWidget* parent, const QString& text, const QString& title,
                           Icon icon) override;
    bool ask_yes_no(QWidget* parent, const QString& text, const QString& title) override;
    QString choose_file(QWidget* parent, const QString& title, const QString& filter,
                        const QString& folder, bool save) override;
};

}  // namespace trallis::ui
