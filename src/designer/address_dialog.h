// The address dialog ("IP Address assign") and the device properties
// ("devicestats") of one designed device.
#pragma once

#include <string>
#include <vector>

#include "designer/dialog_host.h"
#include "platform/database.h"
#include "simulation/prompts.h"

namespace trallis::designer {

class AddressDialog {
public:
    struct Line {
        std::string name;
        std::string address;  // "Unassigned" when none
        std::string mask;
    };

    // Fills the lists from the device's interface rows. Assign writes through
    // `boundary`.
    AddressDialog(Database& db, Prompts& prompts, ActionBoundary boundary,
                  std::string host);

    const std::string& host() const { return host_; }
    // The interface being assigned; "X" when the device has none.
    const std::string& interface_label() const { return interface_label_; }
    const std::vector<Line>& lines() const { return lines_; }
    int selected() const { return selected_; }

    // A click on line `index` of the interface list.
    void click_line(int index);
    // Assign: checks the two boxes and stores them, or shows why not. The
    // boxes are emptied as the dialog empties them; true when stored. A
    // failure to store keeps both boxes as typed.
    bool assign(std::string& address_box, std::string& mask_box);
    // True when the last refusal put the focus back into the address box.
    bool focus_address() const { return focus_address_; }

    // Only digits, "." and the editing keys reach the two boxes.
    static bool key_passes(char c);

private:
    void fill_lines();

    Database& db_;
    Prompts& prompts_;
    ActionBoundary boundary_;
    std::string host_;
    std::string interface_label_ = "X";
    std::vector<Line> lines_;
    int selected_ = -1;
    bool focus_address_ = false;
};

// The message for an address (or, with `mask`, a mask) text: empty when it
// is four numbers from 0 to 255 joined by ".".
std::string dotted_quad_error(const std::string& text, bool mask);

// True when an interface other than `iface` of `host`, of any device, holds
// the address text `address`.
bool address_in_use(Database& db, const std::string& address, const std::string& host,
                    const std::string& iface);

// What "Device Properties" lists for a device.
struct DeviceProperties {
    struct Line {
        std::string interface;
        std::string address;     // "unassigned" when none
        std::string mask;
        std::string connection;  // "R2,ge-0/0/1" or "not connected"
    };
    std::string heading;  // "R1(J2350) Interface Configuration Details "
    std::vector<Line> lines;
};
DeviceProperties device_properties(Database& db, const std::string& host,
                                   const std::string& model);

}  // namespace trallis::designer
