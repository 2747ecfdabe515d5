#include "show_output/canned_outputs.h"

#include <filesystem>

#include "platform/file_identity.h"
#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"
#include "store/config_text.h"

namespace trallis {

namespace {

// Reads show_config.txt; none when it is missing. Throws FailureError,
// naming it, when it cannot be looked at or read: a file that could not be
// looked at is never taken for a missing one.
std::optional<std::vector<std::string>> canned_lines(Simulation& sim) {
    const std::filesystem::path file = sim.file(kCannedOutputs);
    const Outcome<bool> there = regular_file_at(file);
    if (!there) throw FailureError(there.failure());
    if (!*there) return std::nullopt;
    return read_lines_strict(file);
}

// The value of one reference: the last word names the variable, the words
// before it the block path (a one-word reference is both).
std::string reference_value(Simulation& sim, const std::vector<std::string>& candidate,
                            const std::string& segment) {
    std::vector<std::string> words = split_at_blanks(segment);
    const std::string name = words.back();
    const std::string path = words.size() == 1 ? name : join_words(words, 0, words.size() - 1);
    return search_rvble(candidate, sim.device.cur_devname, name, path);
}

}  // namespace

std::string fill_canned_line(Simulation& sim, const std::vector<std::string>& candidate,
                             const std::string& line) {
    std::string out;
    for (std::string_view segment : split(line, '$')) {
        if (segment.empty()) continue;
        const std::string value = reference_value(sim, candidate, std::string(segment));
        out += value.empty() ? std::string(segment) : value;
    }
    return out;
}

std::optional<std::string> canned_output(Simulation& sim, const std::string& command_text) {
    const auto lines = canned_lines(sim);
    if (!lines) return std::nullopt;
    std::string out;
    for (std::size_t j = 0; j < lines->size(); ++j) {
        if ((*lines)[j] != command_text) continue;
        // A block runs to its closing empty line, or to the end of the file.
        for (++j; j < lines->size(); ++j) {
            std::string line = (*lines)[j];
            if (line.find('$') != std::string::npos)
                line = fill_canned_line(sim, candidate_lines(sim), line);
            if (!out.empty()) out += kCrLf;
            out += line;
            if ((*lines)[j].empty()) break;
        }
    }
    return out;
}

std::vector<std::string> canned_headings(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    bool in_block = false;
    for (const std::string& line : lines) {
        if (in_block) {
            in_block = !line.empty();
            continue;
        }
        if (line.empty() || line[0] == '#') continue;
        out.push_back(line);
        in_block = true;
    }
    return out;
}

Outcome<void> write_last_output(Simulation& sim, const std::string& text) {
    // A repeated output leaves the file alone.
    return sim.statement.last_output_file.write(sim.file(kLastOutput), {text, kCrLf});
}

}  // namespace trallis
