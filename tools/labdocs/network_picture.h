// The picture of a shipped network (the default network, a lab), drawn from
// its table dump: each device at its hot spot, with its name, and a line for
// each cable with the interface names at its ends. So the picture and the
// clickable areas of the network diagram always agree, and the lab manual
// shows the very picture that the network diagram shows.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "designer/label_placement.h"
#include "simulation/device_kind.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace trallis::labdocs {

// A rectangle of the picture, in pixels.
using PictureBox = designer::LabelBox;

// A cable's line, from the centre of one device to the centre of the other.
using PictureLine = designer::LabelLine;

// A port label: its box, the cable it names and which end of it (the end at
// (x1, y1) or the one at (x2, y2)).
struct PortLabel {
    std::string text;
    PictureBox box;
    std::size_t cable = 0;
    bool at_second_end = false;
};

struct PictureDevice {
    std::string name;
    DeviceKind kind = DeviceKind::Router;
    PictureBox spot;    // the hot spot, a square
    PictureBox symbol;  // what the symbol covers inside it
    PictureBox label;   // the host name
    // The name as printed, set by the layout: whole, or cut where it would
    // run into what stands to its right, by the designer's rule
    // (designer/name_fitting.h); empty where not even ".." has room.
    std::string printed{};
};

// The size of the port labels' text, in points of the picture (at 96 to
// the inch, as the picture's pixels).
inline constexpr double kPortPoints = 8;

// An address written on the picture: the subnet of a cable, midway along
// it, or the address of a PC, by its name.
struct AddressLabel {
    std::string text;
    PictureBox box;
    std::size_t cable = 0;  // the cable it is written on, for a subnet
    bool of_device = false;
    std::size_t device = 0;  // the PC it belongs to, for a PC's address
};

// A network laid out for drawing: where each thing goes.
struct NetworkPicture {
    int width = 0, height = 0;
    std::vector<PictureDevice> devices;
    // The cables, and after them a short open line for each port without a
    // cable that the picture shows (labelled at its device's end only).
    std::vector<PictureLine> cables;
    std::size_t open_ports = 0;
    std::vector<PortLabel> labels;
    std::vector<AddressLabel> addresses;
    double port_points = kPortPoints;
};

// An interface's address, as "10.0.12.1/24".
struct PortAddress {
    std::string device, port, address;
};

// What a lab's picture shows beyond the network's picture: the addresses
// (the table dump's, and those the lab sets itself, which replace the
// dump's for their ports) and the ports without a cable that it names.
struct PictureNotes {
    std::vector<PortAddress> set;
    std::vector<std::pair<std::string, std::string>> open_ports;  // device, port
};

// Reads the network of `dump` (checked against the tables of `schema`, the
// devices' kinds from the model rows of `models`) and lays it out; with
// `notes`, with its addresses and the noted open ports. None with `error`
// set when the dump is malformed, a device has no hot spot or an unknown
// model, or a note names a device that is not there, a cabled port as open,
// or an address that is none.
std::optional<NetworkPicture> lay_out_network(const std::filesystem::path& dump,
                                              const std::filesystem::path& schema,
                                              const std::filesystem::path& models,
                                              std::string& error,
                                              const PictureNotes* notes = nullptr);

// The picture with its port labels and addresses in text of `points`
// (picture points), placed anew by the same rule: a picture printed smaller than its pixels
// takes larger port labels to keep them readable.
NetworkPicture with_port_points(const NetworkPicture& picture, double points);

// Draws a laid-out network onto `cr`, in picture pixels from (0, 0).
void draw_network(cairo_t* cr, const NetworkPicture& picture);

// The picture as an image (the caller destroys it).
cairo_surface_t* network_image(const NetworkPicture& picture);

// Writes the picture as JPEG data; false with `error` set when the file
// could not be written.
bool write_network_jpeg(const NetworkPicture& picture, const std::filesystem::path& out,
                        std::string& error);

// Lays out the network of `dump` and writes its picture into `out`.
std::optional<NetworkPicture> write_network_picture(const std::filesystem::path& dump,
                                                    const std::filesystem::path& schema,
                                                    const std::filesystem::path& models,
                                                    const std::filesystem::path& out,
                                                    std::string& error);

}  // namespace trallis::labdocs
