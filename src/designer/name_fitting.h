// How device names are printed where they have little room, in every
// picture of a network (the designer's canvas and export, the lab manual's
// figures): whole where they fit; else cut, ".." standing for what was cut;
// and two cut names never read as one.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace trallis::designer {

// What a cut name shows in place of what was cut.
inline constexpr std::string_view kNameCut = "..";

// The text printed for each of `names` within its room (`rooms[i]`, in the
// units of `width`, which measures a text). A name that fits stays whole.
// One that does not keeps its longest beginning that fits with ".." after
// it (at least its first character). Where cut names would read the same
// (letter case aside), each of them keeps its end after the "..": its
// number (the digits it ends in), or more where the numbers are alike
// too, and as much of its beginning as still fits; told apart comes before
// fitting, so a name whose distinct end cannot fit runs past its room.
std::vector<std::string> fitted_names(const std::vector<std::string>& names,
                                      const std::vector<double>& rooms,
                                      const std::function<double(std::string_view)>& width);

}  // namespace trallis::designer
