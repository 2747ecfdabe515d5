/*
 * Converts a window's saved place between twips and pixels and decides how a reopened window is
 * shown. Closing writes the values from placement_to_save. Opening reads them through read_int32
 * in plan_restore, which converts them at the screen's dpi and fits the result with fit_on_screen.
 * The arithmetic widens to 64 bits and clamps back to 32.
 */
#include "shell/window_placement.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <limits>

namespace trallis::shell {

namespace {

constexpr int kTwipsPerInch = 1440;

std::int32_t clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// v * num / den rounded half away from zero, without overflow.
std::int32_t scale_rounded(std::int32_t v, int num, int den) {
    if (den <= 0) return v;
    const std::int64_t p = static_cast<std::int64_t>(v) * num;
    // Adds half the divisor before dividing the magnitude: twips_to_pixels(1000, 96) is (2 * 96000
    // + 1440) / 2880 = 67, and -1000 gives -67. A divisor of zero or less returns the value
    // unchanged.
    const std::int64_t q = (std::llabs(p) * 2 + den) / (2 * static_cast<std::int64_t>(den));
    return clamp32(p < 0 ? -q : q);
}

// Keeps [pos, pos + size) inside [lo, lo + span) where it fits.
void clamp_span(std::int32_t& pos, std::int32_t& size, std::int32_t lo, std::int32_t span) {
    size = std::max<std::int32_t>(size, 1);
    if (span <= 0) return;  // no screen known: take the place as it is
    // A size larger than the screen shrinks to it. The start is then pulled into [lo, lo + span -
    // size]: on a screen 1920 wide from 0, start 1800 and size 400 give 1520.
    size = std::min(size, span);
    const std::int64_t hi = static_cast<std::int64_t>(lo) + span - size;
    pos = clamp32(std::clamp<std::int64_t>(pos, lo, hi));
}

}  // namespace

std::optional<std::int32_t> read_int32(const std::string& text) {
    std::size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (n > i && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Empty text, blanks only or a lone sign give none. Any other non-digit, a blank inside
    // included, also gives none.
    if (i == n) return std::nullopt;
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isdigit(c)) return std::nullopt;
        // Past 2^32 the value is clamped anyway; stop growing it.
        if (value < (std::int64_t{1} << 33)) value = value * 10 + (c - '0');
    }
    return clamp32(negative ? -value : value);
}

std::int32_t pixels_to_twips(std::int32_t pixels, int dpi) {
    return scale_rounded(pixels, kTwipsPerInch, dpi);
}

std::int32_t twips_to_pixels(std::int32_t twips, int dpi) {
    return scale_rounded(twips, dpi, kTwipsPerInch);
}

SettingValues placement_to_save(WindowShowState state, const Rect& twips) {
    switch (state) {
    case WindowShowState::Minimised:
        return {};
    case WindowShowState::Maximised:
        return {{"Max", "2"}};
    case WindowShowState::Normal:
        break;
    }
    return {{"Left", std::to_string(twips.left)},
            {"Top", std::to_string(twips.top)},
            {"Width", std::to_string(twips.width)},
            {"Height", std::to_string(twips.height)},
            {"Max", "0"}};
}

RestorePlan plan_restore(const StoredPlacement& stored, const Rect& designed, const Rect& screen,
                         int dpi, const FrameMargins& frame) {
    RestorePlan plan;
    const auto max = read_int32(stored.max);
    // A missing or unreadable Max, or 1, keeps the designed placement; 2 maximises; any other
    // number goes on to the stored values.
    if (!max || *max == 1) return plan;
    if (*max == 2) {
        plan.action = RestorePlan::Action::Maximise;
        return plan;
    }
    const auto left = read_int32(stored.left);
    const auto top = read_int32(stored.top);
    const auto width = read_int32(stored.width);
    const auto height = read_int32(stored.height);
    // Returns early only when all four values are unreadable. Any readable one replaces its part
    // of the designed rectangle.
    if (!left && !top && !width && !height) return plan;

    Rect r = designed;
    if (left) r.left = twips_to_pixels(*left, dpi);
    if (top) r.top = twips_to_pixels(*top, dpi);
    if (width) r.width = twips_to_pixels(*width, dpi);
    if (height) r.height = twips_to_pixels(*height, dpi);
    plan.action = RestorePlan::Action::Place;
    plan.pixels = fit_on_screen(r, screen, frame);
    return plan;
}

Rect fit_on_screen(const Rect& client, const Rect& screen, const FrameMargins& frame) {
    // The frame's outer box is what must fit; the client area is what is left
    // of it inside the frame.
    const std::int32_t across = frame.left + frame.right;
    const std::int32_t down = frame.top + frame.bottom;
    std::int32_t left = client.left, top = client.top;
    // The outer box is the client size, at least 1, plus the frame. After fitting, the frame is
    // taken off again. With 8-pixel side frames on a screen 1920 wide, a client 2000 wide becomes
    // 2016 outside, shrinks to 1920 and returns as 1904 at left 0.
    std::int32_t width = clamp32(static_cast<std::int64_t>(std::max<std::int32_t>(client.width, 1)) + across);
    std::int32_t height = clamp32(static_cast<std::int64_t>(std::max<std::int32_t>(client.height, 1)) + down);
    clamp_span(left, width, screen.left, screen.width);
    clamp_span(top, height, screen.top, screen.height);
    return Rect{left, top, std::max<std::int32_t>(width - across, 1),
                std::max<std::int32_t>(height - down, 1)};
}

}  // namespace trallis::shell
