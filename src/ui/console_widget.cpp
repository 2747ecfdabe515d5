#include "ui/console_widget.h"

#include <QFontDatabase>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace trallis::ui {

namespace {

// Display form of console text: Latin-1, line breaks without their CR.
QString display(const char* data, std::size_t size) {
    QString out = QString::fromLatin1(data, static_cast<qsizetype>(size));
    out.remove(QChar(u'\r'));
    return out;
}

qsizetype display_length(const char* data, std::size_t size) {
    return static_cast<qsizetype>(size - static_cast<std::size_t>(std::count(data, data + size, '\r')));
}

}  // namespace

ConsoleWidget::ConsoleWidget(QWidget* parent) : QPlainTextEdit(parent) {
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Courier"), f.family()});
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(10);
    f.setBold(false);
    setFont(f);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setUndoRedoEnabled(false);
    setAcceptDrops(false);
    setTabChangesFocus(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void ConsoleWidget::render(const std::string& text) {
    setPlainText(display(text.data(), text.size()));
    shown_ = text;
    caret_to_end();
}

void ConsoleWidget::append(std::string_view more) {
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    c.insertText(display(more.data(), more.size()));
    shown_.append(more);
    caret_to_end();
}

void ConsoleWidget::replace_from(std::size_t kept, const std::string& text) {
    if (kept > shown_.size() || kept > text.size()) return render(text);
    // Past `kept` the two texts may still agree for a while (a recalled line
    // that begins as the typed one did): redraw from where they part.
    const std::size_t span = std::min(shown_.size(), text.size()) - kept;
    const std::size_t common =
        kept + static_cast<std::size_t>(
                   std::mismatch(shown_.begin() + static_cast<std::ptrdiff_t>(kept),
                                 shown_.begin() + static_cast<std::ptrdiff_t>(kept + span),
                                 text.begin() + static_cast<std::ptrdiff_t>(kept))
                       .first -
                   (shown_.begin() + static_cast<std::ptrdiff_t>(kept)));
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    const qsizetype removed = display_length(shown_.data() + common, shown_.size() - common);
    if (removed > 0) {
        c.movePosition(QTextCursor::PreviousCharacter, QTextCursor::KeepAnchor,
                       static_cast<int>(removed));
        c.removeSelectedText();
    }
    if (text.size() > common) c.insertText(display(text.data() + common, text.size() - common));
    shown_.resize(common);
    shown_.append(text, common);
    caret_to_end();
}

void ConsoleWidget::caret_to_end() {
    QTextCursor c = textCursor();
    c.movePosition(QTextCursor::End);
    setTextCursor(c);
    ensureCursorVisible();
}

bool ConsoleWidget::event(QEvent* e) {
    // Tab and Shift+Tab belong to the console, not to focus changes.
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            keyPressEvent(k);
            return true;
        }
    }
    return QPlainTextEdit::event(e);
}

void ConsoleWidget::keyPressEvent(QKeyEvent* e) {
    QScrollBar* bar = verticalScrollBar();
    switch (e->key()) {
    case Qt::Key_PageUp:
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return;
    case Qt::Key_PageDown:
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return;
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        // A modifier pressed on its way to a chord: nothing is typed yet, and
        // a selection about to be copied stays.
        return;
    default:
        break;
    }
    if (e->matches(QKeySequence::Copy)) {
        const bool ctrl_c = e->key() == Qt::Key_C;
        if (!(ctrl_c && console_takes_ctrl_c && console_takes_ctrl_c())) {
            // Copying leaves the selection and the text as they are.
            copy();
            e->accept();
            return;
        }
    }
    caret_to_end();
    if (on_key) on_key(e);
    e->accept();
}

void ConsoleWidget::contextMenuEvent(QContextMenuEvent* e) {
    // Only what reads the text: the box changes through the console's keys.
    QMenu menu(this);
    QAction* copy_action = menu.addAction(QStringLiteral("&Copy"), this, &QPlainTextEdit::copy);
    copy_action->setEnabled(textCursor().hasSelection());
    menu.addAction(QStringLiteral("Select &All"), this, &QPlainTextEdit::selectAll);
    menu.exec(e->globalPos());
}

void ConsoleWidget::resizeEvent(QResizeEvent* e) {
    QPlainTextEdit::resizeEvent(e);
    // The prompt line stays in view at every size, as after every key; a
    // selection being read is left where it is.
    if (!textCursor().hasSelection()) caret_to_end();
}

void ConsoleWidget::inputMethodEvent(QInputMethodEvent* e) {
    // Composed characters arrive here instead of as key presses.
    const QString s = e->commitString();
    for (QChar ch : s) {
        QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        keyPressEvent(&k);
    }
    e->accept();
}

void ConsoleWidget::mouseReleaseEvent(QMouseEvent* e) {
    QPlainTextEdit::mouseReleaseEvent(e);
    // Selecting shows what is selected; a plain click leaves the caret at the end.
    if (!textCursor().hasSelection()) caret_to_end();
}

bool ConsoleWidget::canInsertFromMimeData(const QMimeData*) const { return false; }

void ConsoleWidget::insertFromMimeData(const QMimeData*) {}

}  // namespace trallis::ui
