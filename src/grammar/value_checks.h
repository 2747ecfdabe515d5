// Value checks of the placeholder words of the grammar: what a typed value
// must look like to stand where the grammar has "<host-name>", "<address>"
// and the other placeholder words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "grammar/value_context.h"

namespace trallis {

struct Simulation;

// True when `value` is acceptable for the placeholder word `identifier`
// (compared exactly); false for a word that no check knows. Some checks look
// at the words of the statement before the value, and the checks against the
// configuration may leave a refusal message in the context; "<host>" sets
// sim.progress.dest_is_hostname. `value` arrives as the parser holds it: as typed, or,
// for the word made from a bracket group, with "SPACE" markers for the
// group's blanks. `level` is the grammar level of the word (0 for a value
// from elsewhere). Only the bracket word stands for a text with blanks (the
// group as typed): a list takes its items from that text, and a name, which
// holds no blank, is refused.
bool identfier_syntax_validate(Simulation& sim, ValueContext& context,
                               const std::string& identifier, const std::string& value,
                               int level = 0);
// The same for a value outside a statement's walk: the context is cmd_words,
// cmd_output and the bracket word beside cmd_words.
bool identfier_syntax_validate(Simulation& sim, const std::string& identifier,
                               const std::string& value, int level = 0);

// True when the text has at least one character and only the digits 0-9.
bool number_check(std::string_view value);

// True for every placeholder word that the value checks know; the build tool
// refuses grammar rows with any other.
bool is_placeholder_word(std::string_view word);

// The refusal of "UA" as a RIP group name.
inline constexpr const char* kReservedGroupName = "UA is reserved, give the group a different name";

// The number that a digit string spells (leading zeros allowed); none when the
// text is not digits. A value too large for 64 bits comes back as the largest
// 64-bit value, which lies outside every range the checks use.
std::optional<std::uint64_t> digits_value(std::string_view value);

// The number that a digit string spells when it fits a table value (a signed
// 64-bit integer); none for any other text.
std::optional<std::int64_t> whole_number(std::string_view value);

// The area number of an area id as "<area-id>" accepts it: "N" or "0.0.0.N"
// (both N); none for any other text.
std::optional<std::int64_t> area_id_number(std::string_view value);

// True when a value would break the configuration text if written into it: it
// holds "Begin", "End" (exact letters) or a double quote.
bool breaks_config_text(std::string_view value);

}  // namespace trallis
