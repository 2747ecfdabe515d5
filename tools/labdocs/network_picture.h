// The picture of a shipped network (the default network, a lab), drawn from
// its table dump: each device at its hot spot, with its name, and a line for
// each cable with the interface names at its ends. So the picture and the
// clickable areas of the network diagram always agree.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trallis::labdocs {

// A rectangle of the picture, in pixels.
struct PictureBox {
    double x = 0, y = 0, w = 0, h = 0;
};

// Where things went in a drawn picture: each device (its symbol and its name
// below it) and each port label.
struct NetworkPicture {
    int width = 0, height = 0;
    std::vector<PictureBox> devices;
    std::vector<PictureBox> labels;
};

// Draws the network of `dump` (checked against the tables of `schema`, the
// devices' kinds from the model rows of `models`) into `out` as PNG data and
// tells where things went. None with `error` set when the dump is malformed,
// a device has no hot spot or an unknown model, or the file could not be
// written.
std::optional<NetworkPicture> write_network_picture(const std::filesystem::path& dump,
                                                    const std::filesystem::path& schema,
                                                    const std::filesystem::path& models,
                                                    const std::filesystem::path& out,
                                                    std::string& error);

}  // namespace trallis::labdocs
