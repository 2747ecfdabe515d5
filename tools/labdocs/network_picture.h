// The picture of a shipped network (the default network, a lab), drawn from
// its table dump: each device at its hot spot, with its name, and a line for
// each cable with the interface names at its ends. So the picture and the
// clickable areas of the network diagram always agree.
#pragma once

#include <filesystem>
#include <string>

namespace trallis::labdocs {

// Draws the network of `dump` (checked against the tables of `schema`) into
// `out` as PNG data. False with `error` set when the dump is malformed, a
// device has no hot spot, or the file could not be written.
bool write_network_picture(const std::filesystem::path& dump, const std::filesystem::path& schema,
                           const std::filesystem::path& out, std::string& error);

}  // namespace trallis::labdocs
