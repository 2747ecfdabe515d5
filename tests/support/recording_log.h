// A log that keeps every refusal written to it, for tests to read back.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "simulation/log_sink.h"

namespace trallis::test {

struct RecordingLog : LogSink {
    void refused(std::string_view action, std::string_view reason) override {
        lines.emplace_back(action, reason);
    }
    std::vector<std::pair<std::string, std::string>> lines;
};

}  // namespace trallis::test
