/*
 * Implements the engine's prompt interface with Qt boxes and dialogs. MessageBoxPrompts turns each
 * message, question, text input and file choice into a modal QMessageBox, QInputDialog or
 * QFileDialog. Each one is parented by box_parent and lifted on top by keep_in_view. WindowPrompts
 * wraps the prompts it is given for one window: over real boxes it keeps its own
 * MessageBoxPrompts, owned by that window, and sends every call there; otherwise it passes each
 * call straight through. The unnamed helpers translate the engine's titles, icons, button sets and
 * filters into Qt's forms.
 */
#include "ui/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace trallis::ui {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// An empty title falls back to the program's title; any other title is shown as given.
QString title_or_program(const std::string& title) {
    return title.empty() ? application_title() : q(title);
}

// Icon::none, and any value the switch does not name, gets no icon.
QMessageBox::Icon qt_icon(Icon icon) {
    switch (icon) {
        case Icon::critical: return QMessageBox::Critical;
        case Icon::information: return QMessageBox::Information;
        case Icon::question: return QMessageBox::Question;
        case Icon::warning: return QMessageBox::Warning;
        case Icon::none: break;
    }
    return QMessageBox::NoIcon;
}

// Buttons::ok, and any value the switch does not name, gets the single OK button.
QMessageBox::StandardButtons qt_buttons(Buttons buttons) {
    switch (buttons) {
        case Buttons::ok_cancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case Buttons::yes_no: return QMessageBox::Yes | QMessageBox::No;
        case Buttons::yes_no_cancel:
            return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        case Buttons::ok: break;
    }
    return QMessageBox::Ok;
}

// A filter as Qt writes it: "netmap(*.dgm)|*.dgm" becomes "netmap (*.dgm)";
// one without a bar is Qt's already.
QString qt_filter(const std::string& filter) {
    // Only the part before the first bar is kept, since Qt reads the patterns from the parentheses
    // of the name. A space goes in before the first parenthesis, and a name with no parenthesis is
    // returned unchanged.
    const auto bar = filter.find('|');
    if (bar == std::string::npos) return q(filter);
    const QString name = q(filter.substr(0, bar));
    const qsizetype paren = name.indexOf('(');
    return paren < 0 ? name : name.left(paren) + " " + name.mid(paren);
}

}  // namespace

// With an owner, the walk up from the active modal widget checks whether that modal sits over the
// owner's window: if it does, the box opens over the modal, and otherwise (another modal, or none)
// over the owner's window. An owner already destroyed reads as null through the QPointer, so the
// active window is used, as it is with no owner.
QWidget* MessageBoxPrompts::box_parent() const {
    if (!owner_) return QApplication::activeWindow();
    QWidget* window = owner_->window();
    QWidget* modal = QApplication::activeModalWidget();
    for (QWidget* w = modal; w; w = w->parentWidget())
        if (w == window) return modal;
    return window;
}

WindowPrompts::WindowPrompts(Prompts& prompts, QWidget& window) : given_(prompts) {
    // The prompts of another window are that window's: the real boxes
    // behind them open over this one instead.
    Prompts* given = &prompts;
    // Only one level of wrapping is undone, so real boxes under another window's prompts are still
    // recognised and open over this window; given_ keeps the prompts exactly as passed.
    if (auto* other = dynamic_cast<WindowPrompts*>(given)) given = &other->given_;
    if (dynamic_cast<MessageBoxPrompts*>(given)) boxes_.emplace(&window);
}

void WindowPrompts::message(const std::string& text, const std::string& title, Icon icon) {
    target().message(text, title, icon);
}

Answer WindowPrompts::ask(const std::string& text, const std::string& title, Icon icon,
                          Buttons buttons) {
    return target().ask(text, title, icon, buttons);
}

std::optional<std::string> WindowPrompts::input(const std::string& prompt, const std::string& title,
                                                const std::string& proposal) {
    return target().input(prompt, title, proposal);
}

std::string WindowPrompts::choose_file(const FileChoice& choice) {
    return target().choose_file(choice);
}

// One visible top-level window, other than the box, that stays on top is enough: the box gets the
// same hint before it is shown. When there is no such window, no hint is set.
void keep_in_view(QWidget& box) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == &box || !w->isVisible() || !w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            continue;
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        return;
    }
}

QString application_title() { return QStringLiteral("trallis"); }

void MessageBoxPrompts::message(const std::string& text, const std::string& title, Icon icon) {
    QMessageBox box(qt_icon(icon), title_or_program(title), q(text), QMessageBox::Ok, box_parent());
    keep_in_view(box);
    box.exec();
}

Answer MessageBoxPrompts::ask(const std::string& text, const std::string& title, Icon icon,
                              Buttons buttons) {
    QMessageBox box(qt_icon(icon), title_or_program(title), q(text), qt_buttons(buttons),
                    box_parent());
    keep_in_view(box);
    // Any result other than Yes, No or OK, Cancel included, is read as cancel.
    switch (box.exec()) {
        case QMessageBox::Yes: return Answer::yes;
        case QMessageBox::No: return Answer::no;
        case QMessageBox::Ok: return Answer::ok;
        default: return Answer::cancel;
    }
}

std::optional<std::string> MessageBoxPrompts::input(const std::string& prompt,
                                                    const std::string& title,
                                                    const std::string& proposal) {
    QInputDialog dialog(box_parent());
    dialog.setWindowTitle(q(title));
    dialog.setLabelText(q(prompt));
    dialog.setTextEchoMode(QLineEdit::Normal);
    dialog.setTextValue(q(proposal));
    keep_in_view(dialog);
    // A rejected dialog gives no value, unlike an accepted empty text, which comes back as an
    // empty string.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

std::string MessageBoxPrompts::choose_file(const FileChoice& choice) {
    QFileDialog dialog(box_parent(), q(choice.title), q(choice.folder), qt_filter(choice.filter));
    dialog.setObjectName("file_dialog");
    keep_in_view(dialog);
    // Saving accepts any name and adds default_extension when the typed name has none; opening
    // accepts only a file that exists.
    if (choice.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(q(choice.default_extension));
        // A native dialog may add the suffix only after it asked about the
        // name as typed: the program asks about the file it writes instead
        // (replace_agreed).
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancel, or an accepted dialog with no selection, returns an empty string; otherwise the
    // first selected path is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst().toStdString();
}

}  // namespace trallis::ui
