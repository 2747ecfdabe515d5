#include "show_output/router_config_output.h"

#include <cstdint>

#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "simulation/device_lookup.h"

namespace trallis {

namespace {

// Appends `line` with every occurrence of `word` (lower case) in any letter
// case replaced by `by`.
void append_replacing_any_case(std::string& out, std::string_view line, std::string_view word,
                               std::string_view by) {
    std::size_t i = 0;
    while (i < line.size()) {
        if (line.size() - i >= word.size() && iequals(line.substr(i, word.size()), word)) {
            out += by;
            i += word.size();
        } else {
            out += line[i++];
        }
    }
}

// The next line of `text` from `pos` (without its line end); moves `pos` past it.
std::string_view next_line(std::string_view text, std::size_t& pos) {
    const std::size_t nl = text.find('\n', pos);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    pos = nl == std::string_view::npos ? text.size() : nl + 1;
    return line;
}

}  // namespace

void append_brace_line(std::string& out, std::string_view line) {
    if (line.find("Begin") != std::string_view::npos) {
        append_replacing_any_case(out, line, "begin", "");
        out += '{';
    } else if (line.find("End") != std::string_view::npos) {
        append_replacing_any_case(out, line, "end", "}");
    } else {
        out += line;
    }
}

std::string render_routing_options_config(Simulation& sim) {
    auto row = sim.db.query_one("SELECT as_number FROM BGP_details_pmt WHERE dev_num = ? ORDER BY rowid",
                                current_device_number(sim));
    const std::int64_t as = row ? row->integer(std::size_t{0}) : 0;
    if (as == 0) return {};
    std::string out = "     routing-options{";
    out += kCrLf;
    out += "          autonomous-system " + std::to_string(as);
    out += kCrLf;
    out += "     }";
    return out;
}

// The peer AS is remembered across groups, not per group: the first neighbour
// states it and every later neighbour with the same AS, in this group or a
// later one, is a plain neighbor line (that is how the block has always read).
// A peer AS of 0 (none stored) gets no peer-as line and is not remembered.
std::string render_bgp_config(Simulation& sim) {
    const std::int64_t n = current_device_number(sim);
    const std::string b20(20, ' ');
    std::string out = "          bgp{";
    std::int64_t remembered = 0;
    for (const DbRow& g : sim.db.query(
             "SELECT group_name, type_name FROM BGP_negdetails_pmt WHERE dev_num = ? "
             "AND group_name <> 'UA' AND type_name <> 'UA' "
             "GROUP BY group_name, type_name ORDER BY min(rowid)",
             n)) {
        const std::string group = g.text(std::size_t{0});
        out += kCrLf;
        out += "               group " + group + "{";
        out += kCrLf;
        out += b20 + "type " + g.text(std::size_t{1});
        for (const DbRow& r : sim.db.query(
                 "SELECT peer_address, peer_as FROM BGP_negdetails_pmt WHERE dev_num = ? "
                 "AND group_name = ? ORDER BY rowid",
                 n, group)) {
            const std::string address = r.text(std::size_t{0});
            const std::int64_t peer_as = r.integer(std::size_t{1});
            if (remembered == 0 && peer_as != 0) {
                out += kCrLf;
                out += b20 + "peer-as " + std::to_string(peer_as);
            }
            if (remembered == 0 || peer_as == remembered || peer_as == 0) {
                out += kCrLf;
                out += b20 + "neighbor " + address;
            } else {
                out += kCrLf;
                out += b20 + "neighbor " + address + " {";
                out += kCrLf;
                out += std::string(25, ' ') + "peer-as " + std::to_string(peer_as);
                out += kCrLf;
                out += b20 + "}";
            }
            if (peer_as != 0) remembered = peer_as;
        }
        out += kCrLf;
        out += "               }";
    }
    out += kCrLf;
    out += "          }";
    return out;
}

BracedConfig braced_device_config(Simulation& sim, std::string& out, const BracedLineHook& each,
                                  const std::function<void(std::size_t)>& reserve) {
    BracedConfig config;
    const std::string text = read_text_strict(sim.file(kCommittedText));
    const std::string opening = "Begin " + sim.device.cur_devname;
    std::size_t pos = 0;
    while (!config.found && pos < text.size()) config.found = next_line(text, pos) == opening;
    if (!config.found) return config;
    // The block runs to its "End" line (or the end of the text).
    std::size_t end = pos;
    for (std::size_t at = pos; at < text.size();) {
        const std::size_t line_start = at;
        if (next_line(text, at) == "End") {
            config.closed = true;
            end = line_start;
            break;
        }
        end = at;
    }
    config.block_bytes = end - pos;
    if (reserve) reserve(config.block_bytes);
    out += "version \"9.6I0\";";
    out += kCrLf;
    out += "global {";
    std::string converted;
    while (pos < end) {
        const std::string_view line = next_line(text, pos);
        converted.clear();
        append_brace_line(converted, line);
        each(line, converted);
        out += kCrLf;
        out += converted;
    }
    return config;
}

void render_router_config(Simulation& sim, std::string& out) {
    auto each = [&sim](std::string_view line, std::string& converted) {
        if (line.find("Begin") == std::string_view::npos) return;
        const std::string word = trim_blanks(converted);
        if (word == "protocols{") {
            const std::string options = render_routing_options_config(sim);
            if (!options.empty()) converted.insert(0, options + std::string(kCrLf));
        } else if (word == "bgp{") {
            converted += kCrLf;
            converted += render_bgp_config(sim);
        }
    };
    // A router's output is its block and a few lines more.
    auto reserve = [&out](std::size_t block) { out.reserve(out.size() + block + block / 4 + 4096); };
    if (braced_device_config(sim, out, each, reserve).closed) {
        out += kCrLf;
        out += "}";
    }
}

}  // namespace trallis
