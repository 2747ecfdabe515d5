// The program's texts are single-byte: shown and kept byte for byte, as the
// console shows them, whatever their bytes are.
#pragma once

#include <QString>

#include <string>

namespace trallis::ui {

inline QString from_bytes(const std::string& s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// A character outside the single-byte set is kept as "?".
inline std::string to_bytes(const QString& s) { return s.toLatin1().toStdString(); }

}  // namespace trallis::ui
