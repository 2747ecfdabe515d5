// The stamp that ties the files of a saved configuration (its text and its
// table dump) or of an export together.
//
// Each file written as one set begins with the same line "<set-stamp ID>",
// ID unique to that write. A loader takes the line off and loads the pair
// only when both files carry the same stamp, so that a text and a dump of two
// different saves never load as one network. Files without the line (older
// saves, shipped labs, files written by hand) load as before.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace trallis {

// The first line of a file of the set `id`.
std::string set_stamp_line(const std::string& id);

// Takes a stamp line off the front of `lines`, returning its id; none (and
// the lines unchanged) when the first line is no stamp line.
std::optional<std::string> take_set_stamp(std::vector<std::string>& lines);

// Whether a text and a dump with these stamps are of one set: both stamped
// alike, or neither stamped.
[[nodiscard]] bool same_set(const std::optional<std::string>& text_stamp,
                            const std::optional<std::string>& dump_stamp);

}  // namespace trallis
