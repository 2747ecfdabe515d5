/*
 * Converts the system time into TimeOfDay, moves a fixed clock forward, and formats or parses
 * times. Each conversion to or from std::tm shifts the year by 1900 and the month by 1.
 */
#include "platform/clock.h"

#include <cstdio>
#include <ctime>

namespace trallis {

TimeOfDay SystemClock::now() const {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    TimeOfDay d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.weekday = tm.tm_wday;
    return d;
}

void FixedClock::advance(int seconds) {
    // The seconds since midnight plus the step are split into whole days and the rest. For
    // example, 23:59:50 advanced by 20 gives a total of 86410, so days is 1 and the time becomes
    // 00:00:10.
    long total = t_.hour * 3600L + t_.minute * 60L + t_.second + seconds;
    long days = total / 86400;
    total %= 86400;
    t_.hour = static_cast<int>(total / 3600);
    t_.minute = static_cast<int>((total / 60) % 60);
    t_.second = static_cast<int>(total % 60);
    if (days > 0) {
        std::tm tm{};
        tm.tm_year = t_.year - 1900;
        tm.tm_mon = t_.month - 1;
        // mktime folds an overflowing day count into a real date and fills in the weekday; January
        // 32 becomes February 1.
        tm.tm_mday = t_.day + static_cast<int>(days);
        tm.tm_hour = 12;
        std::mktime(&tm);
        t_.year = tm.tm_year + 1900;
        t_.month = tm.tm_mon + 1;
        t_.day = tm.tm_mday;
        t_.weekday = tm.tm_wday;
    }
}

namespace {

std::string format_time(const TimeOfDay& t, const char* format) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    tm.tm_wday = t.weekday;
    char buf[128];
    // strftime returns 0 when the text would not fit the 128 bytes, which gives an empty string.
    const std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

}  // namespace

std::string time_text(const TimeOfDay& t) { return format_time(t, "%X"); }
std::string date_text(const TimeOfDay& t) { return format_time(t, "%x"); }
std::string clock_text(const TimeOfDay& t) { return time_text(t) + "     " + date_text(t); }

bool parse_hms(const std::string& text, TimeOfDay& out) {
    int h = 0, m = 0, s = 0;
    char tail = 0;
    // The trailing %c makes a fourth conversion when anything follows the seconds, so "12:30:05x"
    // is refused.
    if (std::sscanf(text.c_str(), "%d:%d:%d%c", &h, &m, &s, &tail) != 3) return false;
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
    out.hour = h;
    out.minute = m;
    out.second = s;
    return true;
}

}  // namespace trallis
