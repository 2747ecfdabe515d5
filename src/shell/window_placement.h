// Saving and restoring a window's place and size in the settings store.
//
// Every placed window keeps one section with the keys "Left", "Top",
// "Width", "Height" (twips, as decimal text) and "Max". This file holds the
// arithmetic only; the window reads and writes the store and applies the plan.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace trallis::shell {

// Settings sections of the placed windows.
inline constexpr const char* kMainWindowSection = "frmMain";
inline constexpr const char* kSimulatorSection = "frmRoutsim";

enum class WindowShowState { Normal, Minimised, Maximised };

struct Rect {
    std::int32_t left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Values of a section as read; a missing key reads as the empty text.
struct StoredPlacement {
    std::string left, top, width, height, max;
};

using SettingValues = std::vector<std::pair<std::string, std::string>>;

// What closing a window writes, key by key in writing order: nothing while
// minimised, only "Max" = "2" while maximised, else the four values of
// `twips` then "Max" = "0".
SettingValues placement_to_save(WindowShowState state, const Rect& twips);

struct RestorePlan {
    enum class Action {
        Keep,      // the window keeps its designed placement
        Maximise,  // show maximised
        Place,     // move and size to `pixels`
    };
    Action action = Action::Keep;
    Rect pixels;
};

// The widths of a window's frame (border and title bar) around its client
// area, in pixels.
struct FrameMargins {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// What opening a window does with its section. `designed` is the window's
// own placement and `screen` the available area of its screen, both in
// pixels; `dpi` converts the stored twips. A value the window cannot take
// (not a number, beyond 32 bits, off the screen or larger than it) is
// brought onto the screen, the window's frame included; a missing size value
// keeps the designed one. The plan's left and top place the frame, its width
// and height are the client area's.
RestorePlan plan_restore(const StoredPlacement& stored, const Rect& designed, const Rect& screen,
                         int dpi, const FrameMargins& frame = {});

// A window placed at `client` (left and top of its frame; client width and
// height) brought wholly onto `screen`, frame included: the same rule as
// plan_restore.
Rect fit_on_screen(const Rect& client, const Rect& screen, const FrameMargins& frame);

// A stored value read as a 32-bit number: blanks around it are allowed, a
// value beyond the range is clamped to it; empty or not a number gives none.
std::optional<std::int32_t> read_int32(const std::string& text);

// Twips (1/1440 inch) and pixels at `dpi` dots per inch, rounded.
std::int32_t pixels_to_twips(std::int32_t pixels, int dpi);
std::int32_t twips_to_pixels(std::int32_t twips, int dpi);

}  // namespace trallis::shell
