// The drawings of the networking manual, drawn with Cairo where the text
// describes them: the IPv4 address classes, a /24 split into four /26
// subnets, and the RJ-45 plug wired to T568A and T568B.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;

namespace trallis::labdocs {

struct Figure {
    double width = 0, height = 0;  // in points
    std::string caption;
    std::function<void(cairo_t*, double left, double top)> draw;
};

// The figure of that name, at most `width` points wide; none for an
// unknown name.
std::optional<Figure> manual_figure(std::string_view name, double width);

// The names manual_figure knows.
std::vector<std::string> manual_figure_names();

}  // namespace trallis::labdocs
