// Proportional resizing of a window's controls.
//
// The first time a window is rescaled its client size and every control's
// geometry and font size are recorded; from then on each rescale computes
// the controls' geometry from those first records, so repeated resizing
// never drifts. The records last for the whole run: a window that closes and
// opens again is rescaled against the records of its first rescale.
//
// Units are the caller's (the windows pass pixels and point sizes). A window
// passes a snapshot of itself and its controls and applies the updates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trallis::shell {

enum class ControlKind {
    Plain,    // keeps its font (scroll bars, lists, ...)
    Text,     // labels, buttons, frames, text boxes: the font scales too
    Combo,    // as Text, but the control keeps its own height
    Picture,  // a picture box: keeps its font; skipped by the designer's rescale
};

struct ControlSnapshot {
    std::string name;
    std::optional<int> index;  // position in a control array, when in one
    ControlKind kind = ControlKind::Plain;
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    std::optional<double> font_size;  // none for a control without a font
};

struct WindowSnapshot {
    std::string name;
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    std::int32_t client_width = 0, client_height = 0;
};

// The new state of one control; `font_size` only when it changes the font.
struct ControlUpdate {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    bool keep_height = false;  // a combo box sizes its own height
    std::optional<std::int32_t> font_size;
};

struct WindowLayout {
    std::string name;
    std::int32_t top = 0, left = 0, height = 0, width = 0;
    std::int32_t client_height = 0, client_width = 0;
};

struct ControlLayout {
    std::string name;
    int index = 0;
    std::string form;
    std::int32_t top = 0, left = 0, height = 0, width = 0;
    std::int32_t font_size = 0;
};

class Resizer {
public:
    // `park_offset`: how far right of its true place a control with a
    // negative left edge is parked, in the caller's units.
    explicit Resizer(std::int32_t park_offset = 75000) : park_offset_(park_offset) {}

    // One rescale in progress. While a pass is alive every other request to
    // begin one is refused (one flag for all windows), so a rescale that
    // resizes a window never starts a second rescale from inside.
    class Pass {
    public:
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;
        Pass(Pass&& other) noexcept : owner_(other.owner_) { other.owner_ = nullptr; }
        ~Pass() {
            if (owner_) owner_->busy_ = false;
        }

        // The updates for `controls`, one per control in the same order; none
        // for a control that stays as it is (no record, skipped picture, or
        // a window whose recorded or current client area is empty).
        std::vector<std::optional<ControlUpdate>> resize_form_controls(
            const WindowSnapshot& window, const std::vector<ControlSnapshot>& controls,
            bool except_pictures = false);

    private:
        friend class Resizer;
        explicit Pass(Resizer* owner) : owner_(owner) {}
        Resizer* owner_;
    };

    // None while another pass runs.
    std::optional<Pass> begin();
    bool busy() const { return busy_; }

    // Current client size as a whole percentage of the recorded one,
    // truncated; none when either is zero. Records the window (and
    // `controls`) when it has no record yet and is not empty.
    std::optional<int> width_scale_percent(const WindowSnapshot& window,
                                           const std::vector<ControlSnapshot>& controls);
    std::optional<int> height_scale_percent(const WindowSnapshot& window,
                                            const std::vector<ControlSnapshot>& controls);

    int find_window_layout(const std::string& name) const;
    int find_control_layout(const ControlSnapshot& control, const std::string& form) const;
    std::int32_t unpark_position(std::int32_t position) const;

    const std::vector<WindowLayout>& window_layouts() const { return window_layouts_; }
    const std::vector<ControlLayout>& control_layouts() const { return control_layouts_; }

private:
    int record_window_layout(const WindowSnapshot& window,
                             const std::vector<ControlSnapshot>& controls);
    void record_control_layout(const ControlSnapshot& control, const std::string& form);
    // The window's record, made now when missing; -1 when it cannot be made.
    int window_record(const WindowSnapshot& window, const std::vector<ControlSnapshot>& controls);
    std::optional<ControlUpdate> resize_control(const ControlSnapshot& control,
                                                const std::string& form, int px, int py) const;

    std::int32_t park_offset_;
    bool busy_ = false;
    std::vector<WindowLayout> window_layouts_;
    std::vector<ControlLayout> control_layouts_;
};

}  // namespace trallis::shell
