/*
 * Writes each refused action as one lcSession warning (the action, "refused:", then the reason),
 * decoded from UTF-8 and printed without quotes.
 */
#include "ui/session_log.h"

#include <QString>

namespace trallis::ui {

Q_LOGGING_CATEGORY(lcSession, "trallis.session")

void SessionLog::refused(std::string_view action, std::string_view reason) {
    qCWarning(lcSession).noquote()
        << QString::fromUtf8(action.data(), qsizetype(action.size())) << "refused:"
        << QString::fromUtf8(reason.data(), qsizetype(reason.size()));
}

}  // namespace trallis::ui
