// The window program's side of the engine's log: the reason of every refused
// or failed action is a warning of the logging category "trallis.session"
// (shown as Qt shows warnings; QT_LOGGING_RULES="trallis.session=false"
// silences it).
#pragma once

#include <QLoggingCategory>

#include "simulation/log_sink.h"

namespace trallis::ui {

Q_DECLARE_LOGGING_CATEGORY(lcSession)

class SessionLog final : public LogSink {
public:
    void refused(std::string_view action, std::string_view reason) override;
};

}  // namespace trallis::ui
