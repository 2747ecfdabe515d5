#include "show_output/router_config_output.h"

#include <cstdint>

#include "platform/text_file.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"
#include "store/config_text.h"
#include "simulation/device_lookup.h"

namespace trallis {

namespace {

// Every occurrence of `word` in any letter case replaced by `by`.
std::string replace_any_case(const std::string& line, std::string_view word, std::string_view by) {
    std::string out;
    const std::string lower = to_lower(line);
    std::size_t i = 0;
    while (i < line.size()) {
        if (lower.compare(i, word.size(), word) == 0) {
            out += by;
            i += word.size();
        } else {
            out += line[i++];
        }
    }
    return out;
}

}  // namespace

std::string brace_line(const std::string& line) {
    if (line.find("Begin") != std::string::npos) return replace_any_case(line, "begin", "") + "{";
    if (line.find("End") != std::string::npos) return replace_any_case(line, "end", "}");
    return line;
}

std::vector<std::string> device_block_lines(const std::vector<std::string>& text,
                                            const std::string& device, bool& found, bool& closed) {
    const std::string opening = "Begin " + device;
    std::vector<std::string> out;
    found = closed = false;
    std::size_t j = 0;
    while (j < text.size() && text[j] != opening) ++j;
    if (j == text.size()) return out;
    found = true;
    for (++j; j < text.size(); ++j) {
        if (text[j] == "End") {
            closed = true;
            break;
        }
        out.push_back(text[j]);
    }
    return out;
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

// The peer AS is remembered within one group only, so every group names its
// own; a peer AS of 0 (none stored) gets no peer-as line.
std::string render_bgp_config(Simulation& sim) {
    const std::int64_t n = current_device_number(sim);
    const std::string b20(20, ' ');
    std::string out = "          bgp{";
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
        std::int64_t remembered = 0;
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

BracedConfig braced_device_config(Simulation& sim, const BracedLineHook& each) {
    BracedConfig config;
    const std::vector<std::string> block = device_block_lines(read_lines(sim.file(kCommittedText)),
                                                              sim.cur_devname, config.found, config.closed);
    if (!config.found) return config;
    config.text = "version \"9.6I0\";";
    config.text += kCrLf;
    config.text += "global {";
    for (const std::string& line : block) {
        std::string converted = brace_line(line);
        each(line, converted);
        config.text += kCrLf;
        config.text += converted;
    }
    return config;
}

std::string render_router_config(Simulation& sim) {
    BracedConfig config = braced_device_config(sim, [&sim](const std::string& line, std::string& converted) {
        const std::string word = trim_blanks(converted);
        if (line.find("Begin") != std::string::npos && word == "protocols{") {
            const std::string options = render_routing_options_config(sim);
            if (!options.empty()) converted = options + std::string(kCrLf) + converted;
        } else if (line.find("Begin") != std::string::npos && word == "bgp{") {
            converted += kCrLf;
            converted += render_bgp_config(sim);
        }
    });
    if (config.closed) {
        config.text += kCrLf;
        config.text += "}";
    }
    return config.text;
}

}  // namespace trallis
