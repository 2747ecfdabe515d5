#include "ui/text_bytes.h"

#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <memory>

namespace trallis::ui {

void show_kept_text(QTextEdit& box, std::function<std::string(const std::string&)> keep) {
    // The box's own change to what is kept is no typing to keep again.
    auto showing = std::make_shared<bool>(false);
    QObject::connect(&box, &QTextEdit::textChanged, &box, [&box, keep = std::move(keep), showing] {
        if (*showing) return;
        const QString typed = box.toPlainText();
        const QString kept = from_bytes(keep(to_bytes(typed)));
        if (kept == typed) return;
        const int caret = std::min(box.textCursor().position(), static_cast<int>(kept.size()));
        *showing = true;
        box.setPlainText(kept);
        *showing = false;
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(caret);
        box.setTextCursor(cursor);
    });
}

}  // namespace trallis::ui
