/*
 * Keeps the address dialog state for one host over its IP_Info rows. Construction loads the
 * interface lines and takes the first name as the interface being assigned, and click_line can
 * pick another. assign validates both boxes, checks the address against other interfaces and
 * updates the row inside the action boundary, then copies the values into lines_.
 * device_properties reads the same table separately for the properties view.
 */
#include "designer/address_dialog.h"

#include "platform/text_util.h"

namespace trallis::designer {

namespace {

// Both an empty text and "UA" are treated as unassigned.
bool unassigned(const std::string& v) { return v.empty() || v == "UA"; }

// A part of a dotted quad: digits with the value 0 to 255 (leading zeros
// are kept as typed and judged by the value).
bool octet(std::string_view part) {
    if (part.empty()) return false;
    int value = 0;
    for (char c : part) {
        // The check stops as soon as the value passes 255, so a long run of digits cannot
        // overflow; "007" counts as 7.
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > 255) return false;
    }
    return true;
}

}  // namespace

AddressDialog::AddressDialog(Database& db, Prompts& prompts, ActionBoundary boundary,
                             std::string host)
    : db_(db), prompts_(prompts), boundary_(std::move(boundary)), host_(std::move(host)) {
    // interface_label_ keeps "X" when the host has no rows.
    fill_lines();
    if (!lines_.empty()) interface_label_ = lines_.front().name;
}

void AddressDialog::fill_lines() {
    lines_.clear();
    for (const DbRow& r : db_.query(
             "SELECT mediatype, ipadd, maskadd FROM IP_Info WHERE hostname = ? ORDER BY rowid",
             host_))
        lines_.push_back({r.text(0), unassigned(r.text(1)) ? "Unassigned" : r.text(1),
                          unassigned(r.text(2)) ? "Unassigned" : r.text(2)});
}

void AddressDialog::click_line(int index) {
    if (index < 0 || index >= static_cast<int>(lines_.size())) return;
    // A line with an empty name leaves the label and the selection unchanged.
    if (lines_[index].name.empty()) return;
    interface_label_ = lines_[index].name;
    selected_ = index;
}

bool AddressDialog::key_passes(char c) {
    // Backspace, tab and carriage return also pass.
    return (c >= '0' && c <= '9') || c == '.' || c == '\b' || c == '\t' || c == '\r';
}

std::string dotted_quad_error(const std::string& text, bool mask) {
    const auto parts = split(text, '.');
    if (parts.size() != 4)
        return mask ? "wrong subnet mask address format" : "wrong IP address format";
    for (auto p : parts)
        if (!octet(p)) return mask ? "Invalid Subnet mask address" : "Invalid IP address";
    return {};
}

bool AddressDialog::assign(std::string& address_box, std::string& mask_box) {
    focus_address_ = false;
    const int index = selected_ >= 0 ? selected_ : 0;
    auto refuse = [&](const std::string& text) {
        prompts_.message(text, "", Icon::none);
        return false;
    };
    if (address_box.empty()) return refuse("Please fill in the IP address field");
    if (mask_box.empty()) return refuse("Please fill in the Mask address field");
    if (interface_label_ == "X") {
        address_box.clear();
        mask_box.clear();
        // "X" means the host has no interface to assign.
        return refuse("Please select the Interface Name\r\nfor which IP Address to be assigned");
    }
    if (auto e = dotted_quad_error(address_box, false); !e.empty()) return refuse(e);
    if (auto e = dotted_quad_error(mask_box, true); !e.empty()) return refuse(e);
    bool duplicate = false;
    // The duplicate check and the update run inside one boundary call; when that call reports
    // failure, both boxes are returned untouched.
    const bool done = boundary_([&] {
        duplicate = address_in_use(db_, address_box, host_, interface_label_);
        if (!duplicate)
            db_.run("UPDATE IP_Info SET ipadd = ?, maskadd = ? WHERE hostname = ? AND "
                    "mediatype = ?",
                    address_box, mask_box, host_, interface_label_);
    });
    if (!done) return false;
    // `duplicate` is set only inside the boundary call; an address found in use leaves the row
    // unwritten.
    if (duplicate) {
        address_box.clear();
        mask_box.clear();
        focus_address_ = true;
        return refuse("This IP address is already assigned");
    }
    // lines_ mirrors the stored values, so the list shows them without reloading.
    if (index < static_cast<int>(lines_.size())) {
        lines_[index].address = address_box;
        lines_[index].mask = mask_box;
    }
    address_box.clear();
    mask_box.clear();
    return true;
}

bool address_in_use(Database& db, const std::string& address, const std::string& host,
                    const std::string& iface) {
    return db
        .query_one("SELECT 1 FROM IP_Info WHERE ipadd = ? COLLATE BINARY AND "
                   "(hostname <> ? OR mediatype <> ?)",
                   address, host, iface)
        .has_value();
}

DeviceProperties device_properties(Database& db, const std::string& host,
                                   const std::string& model) {
    DeviceProperties p;
    p.heading = host + "(" + model + ")" + " Interface Configuration Details ";
    for (const DbRow& r : db.query("SELECT mediatype, ipadd, maskadd, connected, todevice, "
                                   "tointerface FROM IP_Info WHERE hostname = ? ORDER BY rowid",
                                   host)) {
        const std::string ip = r.text(1);
        const std::string mask = r.text(2);
        // The mask reads "unassigned" when the address is "UA" or the mask is empty, whatever the
        // mask text holds. The connection is "todevice,tointerface" only when the connected flag
        // is set.
        p.lines.push_back({r.text(0), unassigned(ip) ? "unassigned" : ip,
                           ip == "UA" || mask.empty() ? "unassigned" : mask,
                           r.flag(3) ? r.text(4) + "," + r.text(5) : "not connected"});
    }
    return p;
}

}  // namespace trallis::designer
