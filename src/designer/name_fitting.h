// How device names are printed where they have little room, in every
// picture of a network (the designer's canvas and export, the lab manual's
// figures): whole where they fit; else cut to fit, ".." standing for what
// was cut; and cut names told apart as far as their rooms allow.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trallis::designer {

// What a cut name shows in place of what was cut.
inline constexpr std::string_view kNameCut = "..";

// The least gap, in pixels, between a printed name and what stands to its
// right on its line (another device, its name): a name's room ends this far
// before it. At the edge of the area a name is drawn on, its room ends at
// the edge itself.
inline constexpr double kNameGap = 4;

// The text printed for each of `names` within its room (`rooms[i]`, in the
// units of `width`, which measures a text); none is wider than its room.
// - A name that fits stays whole.
// - One that does not is cut to its longest beginning that fits with ".."
//   after it; to nothing at all where not even ".." fits.
// - Where cut names would read the same (letter case aside), each of them
//   keeps its end after the "..": its number (the digits it ends in)
//   first, then more of its end while they still read alike, each as far
//   as its room holds ".." and the end, with as much of its beginning as
//   still fits.
// So two cut names read apart wherever the room of each holds ".." and the
// end in which the two differ (their shortest ends that are not alike).
// Cut names that no end within their rooms tells apart read alike; they
// keep the beginnings they were first cut to, which say more than an end
// that tells nothing apart, unless that would make them read as another.
std::vector<std::string> fitted_names(const std::vector<std::string>& names,
                                      const std::vector<double>& rooms,
                                      const std::function<double(std::string_view)>& width);

}  // namespace trallis::designer
