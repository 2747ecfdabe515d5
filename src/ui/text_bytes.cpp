#include "ui/text_bytes.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <memory>

namespace trallis::ui {

std::string to_bytes(const QString& s) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(s.size()));
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c == 0) continue;
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
        bytes += c <= 0xff ? static_cast<char>(c) : '?';
    }
    return bytes;
}

QString shown_text(const QTextEdit& box) {
    // The document's own text, with its breaks of paragraphs, lines and
    // frames as line breaks, as toPlainText gives them.
    QString text = box.document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar(0xfdd0) ||
            c == QChar(0xfdd1))
            c = u'\n';
    return text;
}

void show_kept_text(QTextEdit& box, std::function<std::string(const std::string&)> keep) {
    // The box's own change to what is kept is no typing to keep again.
    auto showing = std::make_shared<bool>(false);
    QObject::connect(&box, &QTextEdit::textChanged, &box, [&box, keep = std::move(keep), showing] {
        if (*showing) return;
        const QString typed = shown_text(box);
        const QString kept = from_bytes(keep(to_bytes(typed)));
        if (kept == typed) return;
        // The caret stays after the characters it followed, counted as
        // they are kept, within what is kept.
        const auto before =
            static_cast<qsizetype>(to_bytes(typed.left(box.textCursor().position())).size());
        const int caret = static_cast<int>(std::min(before, kept.size()));
        *showing = true;
        box.setPlainText(kept);
        *showing = false;
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(caret);
        box.setTextCursor(cursor);
    });
}

}  // namespace trallis::ui
