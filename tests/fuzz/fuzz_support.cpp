#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "cli/simulator_session.h"
#include "platform/text_file.h"
#include "store/config_text.h"

namespace trallis::fuzz {

namespace fs = std::filesystem;

test::TestProgram& program() {
    // An object rather than a pointer: its folder (a copy of the whole
    // program) is removed when the process ends, as each run makes one.
    static test::TestProgram p;
    static const bool opened = open_simulator(p.sim()).empty();
    require(opened, "the opening failed");
    return p;
}

void require(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

std::map<std::string, std::vector<std::string>> network_state(Simulation& sim) {
    std::map<std::string, std::vector<std::string>> out;
    for (const DbRow& t : sim.db.query("SELECT name FROM sqlite_master WHERE type = 'table' "
                                       "AND name NOT LIKE 'commands%' ORDER BY name")) {
        const std::string table = t.text(std::size_t{0});
        auto& rows = out[table];
        for (const DbRow& r : sim.db.query("SELECT * FROM \"" + table + "\" ORDER BY rowid")) {
            std::string line;
            for (std::size_t c = 0; c < r.values.size(); ++c) line += r.text(c) + "|";
            rows.push_back(line);
        }
    }
    for (const char* f : {"jconfig_pmt.jcf", "jconfig_tmp.jcf", "jconfig_tmp1.jcf"})
        out[f] = {read_text(sim.file(f))};
    return out;
}

std::string table_state(Database& db) {
    std::string out;
    for (const DbRow& t : db.query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
        const std::string table = t.text(std::size_t{0});
        out += "<" + table + ">\n";
        // Table names come from the schema, never from an input.
        for (const DbRow& r : db.query("SELECT * FROM \"" + table + "\" ORDER BY rowid")) {
            for (std::size_t i = 0; i < r.values.size(); ++i) {
                out += r.is_null(i) ? std::string("NULL") : "'" + r.text(i) + "'";
                out += '|';
            }
            out += '\n';
        }
    }
    return out;
}

std::string working_texts(const fs::path& folder) {
    std::string out;
    for (const char* name : {kCommittedText, kCandidateText, kScratchText}) {
        std::error_code ec;
        out += std::string(name) + (fs::exists(folder / name, ec) ? ":\n" + read_text(folder / name)
                                                                   : std::string(" missing\n"));
    }
    return out;
}

void write_input(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    require(static_cast<bool>(out), "the input file is written");
}

bool blocks_pair(std::string_view text) {
    long depth = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const LineKind kind = line_kind(line);
        if (kind == LineKind::block) ++depth;
        if (kind == LineKind::end && --depth < 0) return false;
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return depth == 0;
}

}  // namespace trallis::fuzz
