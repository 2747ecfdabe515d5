// The time of day and the date, injectable so that tests fix them.
#pragma once

#include <string>

namespace trallis {

struct TimeOfDay {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int weekday = 6;  // 0 = Sunday
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay now() const = 0;
};

// The machine's local time.
class SystemClock : public Clock {
public:
    TimeOfDay now() const override;
};

// A clock that stands still until moved (tests, scripted consoles).
class FixedClock : public Clock {
public:
    explicit FixedClock(TimeOfDay t) : t_(t) {}
    TimeOfDay now() const override { return t_; }
    void set(TimeOfDay t) { t_ = t; }
    // Moves the clock forward by whole seconds, carrying into the day.
    void advance(int seconds);

private:
    TimeOfDay t_;
};

// The time of day and the date in the system's formats (the C library's
// locale).
std::string time_text(const TimeOfDay& t);
std::string date_text(const TimeOfDay& t);
// The clock label: the time, five blanks and the date.
std::string clock_text(const TimeOfDay& t);

// Parses "HH:MM:SS" (24-hour); false when malformed.
bool parse_hms(const std::string& text, TimeOfDay& out);

}  // namespace trallis
