// Designs of many cabled routers, for the tests and benches of big designs.
#pragma once

#include <functional>

#include "designer/design_file.h"

namespace trallis::test {

// A grid of J2350 routers `spacing` pixels apart filling `columns` x `rows`
// places from the top-left corner, named R1, R2, ... row by row, each cabled
// to its right and lower neighbours (ge-0/0/0 to the right, ge-0/0/1 down,
// ge-0/0/2 to the left, ge-0/0/3 up) when `cabled`, its cables from icon
// middle to icon middle; the places for which `skip(column, row)` is true
// stay empty.
designer::DesignFile router_grid(int columns, int rows, int spacing, bool cabled,
                                 const std::function<bool(int, int)>& skip = {});

}  // namespace trallis::test
