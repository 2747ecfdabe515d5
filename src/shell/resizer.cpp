/*
 * Scales each control of a window in proportion to how far the window's client area has moved from
 * its first measured size. The first width or height query for a window records the window and
 * every control passed with it. Later queries only find that record, so each scale is measured
 * from the same base. A pass from begin() holds one busy flag for the whole object. Its
 * resize_form_controls turns both percentages into one update per control through resize_control.
 */
#include "shell/resizer.h"

#include <cmath>

namespace trallis::shell {

namespace {

// The designer's description box keeps its font at every size, and the
// diagram's hot spots keep their place and size.
constexpr const char* kFixedFontControl = "txtnetdes";
constexpr const char* kFixedGeometryControl = "Image1";

// Recorded values are whole numbers, halves rounded to the even number.
std::int32_t whole(double v) { return static_cast<std::int32_t>(std::nearbyint(v)); }

// Multiplies in 64 bits so a large record times a percentage cannot overflow, then truncates
// toward zero: 333 at 150 over 100 gives 499. Fonts use 110 as divisor, so a recorded size 10
// becomes 9 at 100 percent and 10 at 110.
std::int32_t scaled(std::int32_t recorded, int percent, int divisor) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(recorded) * percent / divisor);
}

}  // namespace

// Building the optional moves the pass out of the temporary, and the move leaves the temporary
// without an owner. Only the pass the caller holds clears the flag when it is destroyed.
std::optional<Resizer::Pass> Resizer::begin() {
    if (busy_) return std::nullopt;
    busy_ = true;
    return Pass(this);
}

// A negative left edge marks a parked control, and adding the offset gives its true place: with
// the default 75000, a left of -74000 reads as 1000.
std::int32_t Resizer::unpark_position(std::int32_t position) const {
    return position < 0 ? position + park_offset_ : position;
}

int Resizer::find_window_layout(const std::string& name) const {
    for (std::size_t i = 0; i < window_layouts_.size(); ++i)
        if (window_layouts_[i].name == name) return static_cast<int>(i);
    return -1;
}

// The index is compared only when the snapshot has one, so a control outside an array matches the
// first record of that name in the form, whatever index is stored.
int Resizer::find_control_layout(const ControlSnapshot& control, const std::string& form) const {
    for (std::size_t i = 0; i < control_layouts_.size(); ++i) {
        const ControlLayout& r = control_layouts_[i];
        if (r.form != form || r.name != control.name) continue;
        if (control.index && r.index != *control.index) continue;
        return static_cast<int>(i);
    }
    return -1;
}

void Resizer::record_control_layout(const ControlSnapshot& control, const std::string& form) {
    ControlLayout r;
    r.name = control.name;
    r.index = control.index.value_or(0);
    r.form = form;
    r.top = control.top;
    // The true place is stored, so later passes scale from it whether the control is parked or
    // not.
    r.left = unpark_position(control.left);
    r.height = control.height;
    r.width = control.width;
    r.font_size = control.font_size ? whole(*control.font_size) : 0;
    control_layouts_.push_back(std::move(r));
}

int Resizer::record_window_layout(const WindowSnapshot& window,
                                  const std::vector<ControlSnapshot>& controls) {
    window_layouts_.push_back(WindowLayout{window.name, window.top, window.left, window.height,
                                           window.width, window.client_height,
                                           window.client_width});
    // Skips controls already recorded for this form, so a name repeated in one snapshot keeps its
    // first geometry.
    for (const ControlSnapshot& c : controls)
        if (find_control_layout(c, window.name) < 0) record_control_layout(c, window.name);
    return static_cast<int>(window_layouts_.size()) - 1;
}

int Resizer::window_record(const WindowSnapshot& window,
                           const std::vector<ControlSnapshot>& controls) {
    const int i = find_window_layout(window.name);
    if (i >= 0) return i;
    // A window with an empty client area (minimised) would make a record
    // that no later size can be measured against: wait for a real size.
    if (window.client_width <= 0 || window.client_height <= 0) return -1;
    return record_window_layout(window, controls);
}

std::optional<int> Resizer::width_scale_percent(const WindowSnapshot& window,
                                                const std::vector<ControlSnapshot>& controls) {
    const int i = window_record(window, controls);
    if (i < 0) return std::nullopt;
    const std::int32_t recorded = window_layouts_[static_cast<std::size_t>(i)].client_width;
    if (recorded <= 0 || window.client_width <= 0) return std::nullopt;
    // Truncated: recorded 800 and current 1000 give 125; a current 799 gives 99.
    return static_cast<int>(static_cast<std::int64_t>(window.client_width) * 100 / recorded);
}

std::optional<int> Resizer::height_scale_percent(const WindowSnapshot& window,
                                                 const std::vector<ControlSnapshot>& controls) {
    const int i = window_record(window, controls);
    if (i < 0) return std::nullopt;
    const std::int32_t recorded = window_layouts_[static_cast<std::size_t>(i)].client_height;
    if (recorded <= 0 || window.client_height <= 0) return std::nullopt;
    return static_cast<int>(static_cast<std::int64_t>(window.client_height) * 100 / recorded);
}

std::optional<ControlUpdate> Resizer::resize_control(const ControlSnapshot& control,
                                                     const std::string& form, int px,
                                                     int py) const {
    const int i = find_control_layout(control, form);
    if (i < 0) return std::nullopt;  // made after its window was recorded
    const ControlLayout& r = control_layouts_[static_cast<std::size_t>(i)];

    ControlUpdate u;
    u.left = scaled(r.left, px, 100);
    // A control parked now goes back to the parked range after its true place is scaled: a record
    // of 1000 at 150 percent becomes 1500, then 1500 - 75000 = -73500.
    if (control.left < 0) u.left -= park_offset_;
    u.top = scaled(r.top, py, 100);
    u.width = scaled(r.width, px, 100);
    u.height = scaled(r.height, py, 100);
    if (control.name == kFixedGeometryControl) {
        u.left = control.left;
        u.top = control.top;
        u.width = control.width;
        u.height = control.height;
    }
    if ((control.kind == ControlKind::Text || control.kind == ControlKind::Combo) &&
        control.font_size) {
        std::int32_t font = control.name == kFixedFontControl ? r.font_size
                                                              : scaled(r.font_size, px, 110);
        // A very narrow window would give a font of no size at all.
        u.font_size = font < 1 ? 1 : font;
    }
    // The height is still computed for a combo box; the flag tells the caller the control sets its
    // own.
    u.keep_height = control.kind == ControlKind::Combo;
    return u;
}

std::vector<std::optional<ControlUpdate>> Resizer::Pass::resize_form_controls(
    const WindowSnapshot& window, const std::vector<ControlSnapshot>& controls,
    bool except_pictures) {
    std::vector<std::optional<ControlUpdate>> updates(controls.size());
    const auto px = owner_->width_scale_percent(window, controls);
    const auto py = owner_->height_scale_percent(window, controls);
    // The first call that finds no record makes it, and the second finds it. Without both
    // percentages every entry stays none.
    if (!px || !py) return updates;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (except_pictures && controls[i].kind == ControlKind::Picture) continue;
        updates[i] = owner_->resize_control(controls[i], window.name, *px, *py);
    }
    return updates;
}

}  // namespace trallis::shell
