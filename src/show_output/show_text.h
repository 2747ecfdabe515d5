// Pieces every show output shares: padded columns, lines joined by CR LF,
// and the hardware model of the active device.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text_util.h"

namespace trallis {

struct Simulation;

// Appends `value` followed by blanks up to `width` characters; a longer value
// is written whole (never cut), with no blank after it.
void append_padded(std::string& out, std::string_view value, std::size_t width);
// The same as a new text.
std::string padded(std::string_view value, std::size_t width);

// Appends `indent` blanks, the pieces and a line end.
template <typename... Pieces>
void append_indented(std::string& out, std::size_t indent, const Pieces&... pieces) {
    out.append(indent, ' ');
    (out.append(pieces), ...);
    out += kCrLf;
}

// The hardware model of the active device from devmodel_info; the default
// router model (default_router_model) for a device without a row.
std::string hardware_model(Simulation& sim);

}  // namespace trallis
