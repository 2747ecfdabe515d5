// The program's texts are single-byte: shown and kept byte for byte, as the
// console shows them, whatever their bytes are.
#pragma once

#include <QString>

#include <functional>
#include <string>

class QTextEdit;

namespace trallis::ui {

inline QString from_bytes(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// Each character as its byte: one outside the single-byte set (one beyond
// the basic plane too, which QString holds as two halves) is kept as one
// "?", and a NUL, which no file of the program holds, is left out.
std::string to_bytes(const QString& s);

// The text that `box` shows, line breaks as "\n": a no-break space stays
// one (QTextEdit::toPlainText gives it as a plain space), for it is one of
// the single-byte characters (A0).
QString shown_text(const QTextEdit& box);

// Makes `box`, whose text is kept as single-byte text, show at once what is
// kept of it as it is typed or pasted: after each change its text goes to
// `keep` as to_bytes makes it (line breaks as "\n") and `keep` returns what
// is kept of that, the whole or a beginning where a bound stops it. Where
// that reads other than what the box shows (shown_text), the box shows it,
// a character outside the set as "?", with its caret where it stood (within
// what is kept).
void show_kept_text(QTextEdit& box, std::function<std::string(const std::string&)> keep);

}  // namespace trallis::ui
