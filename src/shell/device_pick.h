// Choosing the console's device in the network diagram: from the device box,
// a hot spot of the picture, or a device's place in a designer's picture.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trallis {

class Database;
struct Simulation;

// Makes the device of that device name (the names that the device box, the
// hot spots and the designer's positions give) the console's device: the
// console is back in operational mode on it, with its host name in the
// prompt, whatever mode, edit path, delete question or telnet session it was
// in; the candidate configuration is not touched. Returns the text to append
// to the console (a new line with the prompt), or none when nothing changed:
// no device of the network has that name, a ping or telnet connection is in
// progress (the console takes no command then), or the last opening failed.
[[nodiscard]] std::optional<std::string> select_console_device(Simulation& sim,
                                                               std::string_view device_name);
// Why select_console_device would change nothing for that name, in words for
// a log; empty when it would take the device.
[[nodiscard]] std::string device_pick_refusal(const Simulation& sim, std::string_view device_name);

// The device whose icon, placed by the designer with its top-left corner at
// (xpos, ypos) of table hostnames, covers the point: the first row whose
// 30 x 30 pixel box holds it, edges included. Empty when none does.
[[nodiscard]] std::string device_at_position(Database& db, int x, int y);

// The device names of the loaded network (dev_names), in table order: the
// diagram's device box.
[[nodiscard]] std::vector<std::string> network_device_names(Database& db);

// The diagram's configuration list for a device: its name, then for each of
// its committed interfaces "Interface: " + name, "IP Address: " + address and
// "Mask Address: " + mask. Empty for a device without interfaces.
[[nodiscard]] std::vector<std::string> device_configuration_lines(Database& db,
                                                                  std::string_view device);

}  // namespace trallis
