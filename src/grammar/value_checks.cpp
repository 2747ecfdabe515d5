/*
 * Checks the values typed for the grammar's placeholder words. A static vocabulary table pairs
 * each placeholder word with a Check that holds a rule function and that rule's parameters.
 * identfier_syntax_validate looks up the word, picks from the Check's Blanks setting whether the
 * rule sees the value as held or the bracket group's text, and calls the rule. Rules share one
 * function-pointer signature, so ranges, keyword lists and address forms travel in the Check, and
 * configuration checks are forwarded through config_rule. The digit helpers saturate at the 64-bit
 * maximum, so an oversized number falls outside every range.
 */
#include "grammar/value_checks.h"

#include <array>
#include <initializer_list>
#include <limits>
#include <vector>

#include "grammar/config_checks.h"
#include "grammar/line_preparation.h"
#include "platform/text_util.h"
#include "simulation/simulation.h"

namespace trallis {

namespace {

// Plain ASCII comparisons: no locale is consulted, and a negative char is simply not a letter.
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_alnum(char c) { return is_letter(c) || is_digit(c); }

// A digit string within [lo, hi].
bool digits_in(std::string_view v, std::uint64_t lo, std::uint64_t hi) {
    // An empty or non-digit string fails; leading zeros are allowed, so "007" counts as 7.
    auto n = digits_value(v);
    return n && *n >= lo && *n <= hi;
}

// ---- the rules: one function per kind of check ---------------------------

struct Check;
using Rule = bool (*)(Simulation&, ValueContext&, const Check&, const std::string&);
using ConfigRule = bool (*)(Simulation&, ValueContext&, const std::string&);

// prefixed needs "a.b.c.d/len"; bare and next_hop are checked as addresses without a length; area
// also takes a lone number or "0.0.0.N".
enum class AddressForm { prefixed, bare, next_hop, area };

// One placeholder word and the parameters of its rule.
struct Check {
    // Compared exactly, angle brackets included, with the word the grammar holds.
    std::string_view word;
    // Called with its own Check, so one function serves every entry that differs only in
    // parameters.
    Rule rule;
    std::uint64_t lo = 0;          // ranges, lengths
    std::uint64_t hi = 0;
    // A multiple of 1 accepts any value in range; with 4096, 8192 passes and 8000 fails.
    std::uint64_t multiple = 1;    // digit ranges: the value must be a multiple
    char extra = 0;                // name rule: the one extra character allowed
    std::vector<std::string_view> keywords{};    // keyword sets
    // An empty exact keyword matches nothing, so it is skipped in keyword_rule.
    std::string_view exact_keyword{};            // keyword compared with regard to case
    AddressForm address = AddressForm::prefixed;
    // Read only by config_rule; other entries leave it null.
    ConfigRule config = nullptr;                 // checks against the configuration
    // How the rule takes a bracket group's blanks: a name holds none, a list
    // is checked in the text with its blanks between the items; any other
    // rule gets the word as the parser holds it.
    enum class Blanks { held, refused, separate_items } blanks = Blanks::held;
};

// Configuration checks need no Check parameters, so the table stores them in c.config and this
// fixed rule forwards to them.
bool config_rule(Simulation& sim, ValueContext& context, const Check& c, const std::string& v) {
    return c.config(sim, context, v);
}

// Letters and digits (and the word's extra character), lo..hi characters.
bool name_rule(Simulation&, ValueContext&, const Check& c, const std::string& v) {
    // An extra of 0 means no extra character, because the c.extra test keeps a NUL from counting.
    for (char ch : v)
        if (!is_alnum(ch) && !(c.extra && ch == c.extra)) return false;
    // The length is checked after the characters; name() sets lo to 1, so an empty name fails.
    return v.size() >= c.lo && v.size() <= c.hi;
}

// A group name; a RIP group may not be called "UA", the interface table's mark
// of an interface in no group (any case, as the table compares without it).
bool group_name_rule(Simulation& sim, ValueContext& context, const Check& c, const std::string& v) {
    if (!name_rule(sim, context, c, v)) return false;
    // words[1] is the statement's second word, so only RIP statements reserve the name; "ua" and
    // "Ua" are refused there too, and other protocols accept "UA".
    if (context.words[1] != "rip" || !iequals(v, "UA")) return true;
    // The message is left in the context for the caller to show; the check only returns false.
    context.message = kReservedGroupName;
    return false;
}

bool digit_range_rule(Simulation&, ValueContext&, const Check& c, const std::string& v) {
    auto n = digits_value(v);
    // With 0..240 and multiple 16, 0 and 240 pass, 24 fails the multiple and 256 fails the range.
    return n && *n >= c.lo && *n <= c.hi && *n % c.multiple == 0;
}

// One of the keywords without regard to case, or the exact keyword as it stands.
bool keyword_rule(Simulation&, ValueContext&, const Check& c, const std::string& v) {
    // The exact keyword is tried first and case matters for it: with "trunk" exact, "TRUNK" fails,
    // while "access" passes in any case.
    if (!c.exact_keyword.empty() && v == c.exact_keyword) return true;
    for (std::string_view k : c.keywords)
        if (!k.empty() && iequals(v, k)) return true;
    return false;
}

// Counts bytes, not characters, of the value.
bool length_rule(Simulation&, ValueContext&, const Check& c, const std::string& v) {
    return v.size() >= c.lo && v.size() <= c.hi;
}

// The speed of the interface named at the second word of the statement.
bool speed_rule(Simulation&, ValueContext& context, const Check&, const std::string& v) {
    const std::string& intf = context.words[1];
    // The type is the name up to its first '-': "ge-0/0/1" gives "ge", and "fxp0", having no '-',
    // is its own type.
    const std::string type = intf.substr(0, intf.find('-'));
    // These interfaces take only the three named speeds, in any case.
    if (type == "so") return iequals(v, "OC3") || iequals(v, "OC12") || iequals(v, "OC48");
    if (type == "ge" || type == "fe" || type == "se" || type == "fxp0") {
        // A lowercase 'm' suffix is required: "100m" passes, while "100M" and "1000m" fail.
        if (v.empty() || v.back() != 'm') return false;
        auto n = digits_value(std::string_view(v).substr(0, v.size() - 1));
        return n && (*n == 10 || *n == 100);
    }
    // Any other interface type accepts no speed at all.
    return false;
}

bool rate_rule(Simulation&, ValueContext&, const Check&, const std::string& v) {
    std::string_view s = v;
    // At most one lowercase suffix is stripped: "10m" passes, "m" leaves an empty string and
    // fails, and "10mb" fails.
    if (!s.empty() && (s.back() == 'k' || s.back() == 'm' || s.back() == 'g'))
        s.remove_suffix(1);
    return number_check(s);
}

bool vlan_name_rule(Simulation&, ValueContext&, const Check&, const std::string& v) {
    for (char ch : v)
        if (!is_alnum(ch) && ch != '-' && ch != '.') return false;
    // The characters are checked first; the value must then hold 1 to 255 of them.
    return !v.empty() && v.size() <= 255;
}

// "low-high", both 0..4096 and low <= high; pieces after the second are ignored.
bool vlan_range_rule(Simulation&, ValueContext&, const Check&, const std::string& v) {
    auto pieces = split(v, '-');
    // "10-20" passes, "20-10" fails on order, "10-20-30" passes, and "10" fails here.
    if (pieces.size() < 2) return false;
    auto low = digits_value(pieces[0]);
    auto high = digits_value(pieces[1]);
    if (!low || !high || *low > 4096 || *high > 4096) return false;
    return *high >= *low;
}

bool is_dotted_address(std::string_view v) {
    auto octets = split(v, '.');
    // Exactly four dot-separated pieces, each a digit string from 0 to 255.
    if (octets.size() != 4) return false;
    for (std::string_view o : octets)
        if (!digits_in(o, 0, 255)) return false;
    return true;
}

// An address, or else a host name of 1 to 10 letters and digits.
bool host_rule(Simulation& sim, ValueContext&, const Check&, const std::string& v) {
    // Cleared first, so a dotted or refused value never leaves the flag set from an earlier call.
    sim.progress.dest_is_hostname = false;
    if (is_dotted_address(v)) return true;
    // "1.2.3" fails the address form and then fails here too, because '.' is not a letter or
    // digit.
    if (v.empty() || v.size() > 10) return false;
    for (char ch : v)
        if (!is_alnum(ch)) return false;
    sim.progress.dest_is_hostname = true;
    return true;
}

// Names separated by blanks: at least one, each letters, digits and "-".
bool policy_list_rule(Simulation&, ValueContext&, const Check&, const std::string& v) {
    // Used with Blanks::separate_items, so v is the bracket group's text with its blanks.
    const std::vector<std::string> names = words_of(v);
    for (const std::string& name : names) {
        if (name.size() > 255) return false;
        for (char ch : name)
            if (!is_alnum(ch) && ch != '-') return false;
    }
    // A text of only blanks yields no names and is refused.
    return !names.empty();
}

// Address with prefix length, bare address, or area id.
bool address_rule(Simulation& sim, ValueContext& context, const Check& c, const std::string& v) {
    const bool bare = c.address != AddressForm::prefixed;
    // Bare forms get "/5" appended so the length check always passes and only the address matters;
    // a bare value that already holds '/' splits into three pieces and fails.
    const std::string value = bare ? v + "/5" : v;
    auto halves = split(value, '/');
    bool ok = halves.size() == 2;
    if (ok) ok = digits_in(halves[1], 0, 24);
    if (ok) {
        auto octets = split(halves[0], '.');
        if (octets.size() == 4) {
            // Every octet must be digits; an empty octet is no number.
            for (std::size_t i = 0; i < 4 && ok; ++i) {
                ok = digits_in(octets[i], 0, 255);
                if (ok && c.address == AddressForm::area && i < 3) ok = *digits_value(octets[i]) == 0;
            }
        } else {
            // Only an area may be a lone number, and here only 0 to 255.
            ok = c.address == AddressForm::area && octets.size() == 1 &&
                 digits_in(octets[0], 0, 255);
        }
    }
    // For a BGP next hop written without '/', bgp_next_hop_check gets the parse result and decides
    // the outcome.
    if (c.address == AddressForm::next_hop && context.words[1] == "bgp" &&
        v.find('/') == std::string::npos)
        return bgp_next_hop_check(sim, context, v, ok);
    return ok;
}

// ---- the vocabulary ---------------------------------------------------------

Check name(std::string_view w, std::uint64_t max, char extra = 0) {
    // Every name is at least one character and takes no blanks from a bracket group.
    Check c{w, name_rule};
    c.lo = 1;
    c.hi = max;
    c.extra = extra;
    c.blanks = Check::Blanks::refused;
    return c;
}
Check group_name(std::string_view w, std::uint64_t max) {
    // Group names allow '-', and the rule is swapped for group_name_rule, which runs name_rule
    // first.
    Check c = name(w, max, '-');
    c.rule = group_name_rule;
    return c;
}
Check range(std::string_view w, std::uint64_t lo, std::uint64_t hi, std::uint64_t multiple = 1) {
    Check c{w, digit_range_rule};
    c.lo = lo;
    c.hi = hi;
    c.multiple = multiple;
    return c;
}
Check keywords(std::string_view w, std::initializer_list<std::string_view> ks,
               std::string_view exact = {}) {
    Check c{w, keyword_rule};
    // Copied because the initializer_list's array ends with the call; the views themselves point
    // at string literals.
    c.keywords.assign(ks.begin(), ks.end());
    c.exact_keyword = exact;
    return c;
}
Check length(std::string_view w, std::uint64_t lo, std::uint64_t hi) {
    Check c{w, length_rule};
    c.lo = lo;
    c.hi = hi;
    return c;
}
Check address(std::string_view w, AddressForm form) {
    Check c{w, address_rule};
    c.address = form;
    return c;
}
// Other rules default to receiving the value as the parser holds it.
Check rule(std::string_view w, Rule r, Check::Blanks blanks = Check::Blanks::held) {
    Check c{w, r};
    c.blanks = blanks;
    return c;
}
Check config(std::string_view w, ConfigRule r) {
    Check c{w, config_rule};
    c.config = r;
    return c;
}

const std::vector<Check>& vocabulary() {
    // Built once, on the first call; lookups take the first entry whose word matches.
    static const std::vector<Check> checks = {
        name("<host-name>", 10),
        name("<domain-name>", 15, '.'),
        name("<policy-name>", 255, '-'),
        name("<term-name>", 10),
        group_name("<group-name>", 16),
        name("<prefixlist-name>", 10),
        config("<interface-name>", interface_name_check),
        config("<neighbor-name>", interface_name_check),
        keywords("<protocol-family>", {"inet"}),
        keywords("<type-name>", {"external", "internal"}),
        range("<Aut_Sysnum>", 0, 65546),
        range("<preference>", 0, 4294967295ULL),
        range("<bgp-holdtime>", 20, 65535),
        length("<text>", 0, 50),
        address("<address>", AddressForm::prefixed),
        address("<destination-prefix>", AddressForm::prefixed),
        address("<nexthop_address>", AddressForm::next_hop),
        address("<name-server-address>", AddressForm::bare),
        address("<area-id>", AddressForm::area),
        address("<neighbor_addr>", AddressForm::bare),
        length("<encrypted-password>", 1, 10),
        keywords("<type>", {}, "ppp"),
        rule("<speed>", speed_rule),
        rule("<rate>", rate_rule),
        range("<holdtime_milliseconds>", 0, 65534),
        range("<interval>", 1, 32767),
        range("<logical_unit_number>", 0, 16384),
        config("<vlan_id>", vlan_id_check),
        config("<vlan_id_number>", vlan_id_number_check),
        range("<cost>", 1, 65535),
        config("<vlanid-name-all>", vlanid_name_all_check),
        keywords("<port_mode>", {"access"}, "trunk"),
        keywords("<link_mode>", {"full-duplex", "automatic", "half-duplex"}),
        keywords("<family_name>", {"ethernet-switching"}),
        keywords("<management>", {"static"}),
        keywords("<poe_priority>", {"high", "low"}),
        keywords("<stp-mode>", {"shared", "point-to-point"}),
        rule("<vlan-name>", vlan_name_rule, Check::Blanks::refused),
        config("<vlan.logical-interface-number>", vlan_logical_interface_check),
        config("<logical_unit_vlanid>", logical_unit_vlanid_check),
        rule("<vlan-id-low-vlan-id-high>", vlan_range_rule),
        config("<vlan_members>", vlan_members_check),
        range("<watts>", 0, 19),
        config("<maxpower_watts>", maxpower_watts_check),
        range("<aging_time_seconds>", 60, 1000000),
        range("<hello_time>", 1, 10),
        range("<max_age>", 6, 40),
        range("<forward_delay>", 4, 30),
        range("<bridge_priority>", 0, 61440, 4096),
        range("<stpinterface_priority>", 0, 240, 16),
        range("<down-count>", 1, 255),
        range("<up-count>", 1, 255),
        range("<seconds>", 1, 255),
        range("<deadinterval_sec>", 1, 65535),
        keywords("<clock-rate>", {"2.048mhz", "2.341mhz", "2.731mhz", "3.277mhz", "4.096mhz",
                                  "5.461mhz", "8.192mhz", "16.384mhz"}),
        rule("<host>", host_rule),
        keywords("<protocol>", {"ospf", "rip", "bgp"}),
        rule("<policy-names>", policy_list_rule, Check::Blanks::separate_items),
        config("<router-id>", router_id_check),
        config("<local_router-id>", local_router_id_check),
    };
    return checks;
}

// A linear exact match; null for an unknown word, which identfier_syntax_validate refuses.
const Check* find_check(std::string_view word) {
    for (const Check& c : vocabulary())
        if (c.word == word) return &c;
    return nullptr;
}

}  // namespace

std::optional<std::uint64_t> digits_value(std::string_view value) {
    // Empty or non-digit text gives none.
    if (!number_check(value)) return std::nullopt;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t n = 0;
    for (char ch : value) {
        const auto d = static_cast<std::uint64_t>(ch - '0');
        // Checked before multiplying so that n * 10 + d cannot wrap: for "18446744073709551616", n
        // reaches 1844674407370955161 with d = 6, which exceeds (kMax - 6) / 10 =
        // 1844674407370955160, so kMax comes back.
        if (n > (kMax - d) / 10) return kMax;
        n = n * 10 + d;
    }
    return n;
}

std::optional<std::int64_t> whole_number(std::string_view value) {
    const auto n = digits_value(value);
    // Saturated values and anything else above INT64_MAX give none.
    if (!n || *n > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(*n);
}

bool number_check(std::string_view value) {
    if (value.empty()) return false;
    for (char ch : value)
        if (!is_digit(ch)) return false;
    return true;
}

std::optional<std::int64_t> area_id_number(std::string_view value) {
    auto octets = split(value, '.');
    // A lone number may run up to 0xFFFFFFFF, wider than the 0..255 that address_rule accepts for
    // an area.
    if (octets.size() == 1) {
        auto n = digits_value(value);
        if (n && *n <= 0xFFFFFFFFULL) return static_cast<std::int64_t>(*n);
        return std::nullopt;
    }
    if (octets.size() != 4) return std::nullopt;
    for (std::size_t i = 0; i < 3; ++i)
        if (digits_value(octets[i]) != std::uint64_t{0}) return std::nullopt;
    auto n = digits_value(octets[3]);
    if (!n || *n > 255) return std::nullopt;
    return static_cast<std::int64_t>(*n);
}

bool breaks_config_text(std::string_view value) {
    // The substrings are case-sensitive and found anywhere: "Endpoint" breaks the text, "end" does
    // not.
    return value.find("Begin") != std::string_view::npos ||
           value.find("End") != std::string_view::npos ||
           value.find('"') != std::string_view::npos;
}

bool is_placeholder_word(std::string_view word) { return find_check(word) != nullptr; }

bool identfier_syntax_validate(Simulation& sim, ValueContext& context,
                               const std::string& identifier, const std::string& value, int level) {
    const Check* c = find_check(identifier);
    if (!c) return false;
    // Built for every rule, but only the refused and separate_items cases read it.
    const std::string text =
        word_text(context.bracket_word_level, context.bracket_word_text, level, value);
    switch (c->blanks) {
        // Here the rule sees the value with the parser's "SPACE" markers, not real blanks.
        case Check::Blanks::held: return c->rule(sim, context, *c, value);
        case Check::Blanks::refused:
            // Any blank in the group text refuses the value before the rule runs.
            return text.find(' ') == std::string::npos && c->rule(sim, context, *c, value);
        // The rule gets the group text in place of the value, so a list can be split on its
        // blanks.
        case Check::Blanks::separate_items: return c->rule(sim, context, *c, text);
    }
    return false;
}

bool identfier_syntax_validate(Simulation& sim, const std::string& identifier,
                               const std::string& value, int level) {
    // Messages written by the checks land in sim.statement.cmd_output.
    ValueContext context{sim.statement.cmd_words, sim.statement.cmd_output,
                         sim.statement.bracket_word_level, sim.statement.bracket_word_text};
    return identfier_syntax_validate(sim, context, identifier, value, level);
}

}  // namespace trallis
