/*
 * Turns ISO text into a count of minutes, and such a count back into ISO text or the words shown
 * on screen. The display functions split a count with Day into a calendar day and the minutes
 * within it, then pick names by weekday or month index. No state is kept between calls, so each
 * result depends on its arguments and the translations.
 */
#include "shell/StoryTime.h"

#include <array>
#include <chrono>
#include <cstdio>

#include "host/Translate.h"

namespace StoryTime {
namespace {

using namespace std::chrono;

// Marked here, translated where they are shown.
constexpr std::array<const char*, 7> kWeekdays = {
    M_("Sunday"), M_("Monday"), M_("Tuesday"), M_("Wednesday"), M_("Thursday"), M_("Friday"), M_("Saturday")};
constexpr std::array<const char*, 12> kMonths = {
    M_("January"), M_("February"), M_("March"),     M_("April"),   M_("May"),      M_("June"),
    M_("July"),    M_("August"),   M_("September"), M_("October"), M_("November"), M_("December")};

// The short names, one by one, so a translator can shorten each as their language does.
std::string ShortWeekday(unsigned index) {
    // Built anew at each call rather than once, so P_ is evaluated every time a name is needed.
    const std::array<std::string, 7> names = {
        P_("weekday", "Sun"), P_("weekday", "Mon"), P_("weekday", "Tue"), P_("weekday", "Wed"),
        P_("weekday", "Thu"), P_("weekday", "Fri"), P_("weekday", "Sat")};
    return names[index % 7];
}

std::string ShortMonth(unsigned index) {
    const std::array<std::string, 12> names = {P_("month", "Jan"), P_("month", "Feb"), P_("month", "Mar"),
                                               P_("month", "Apr"), P_("month", "May"), P_("month", "Jun"),
                                               P_("month", "Jul"), P_("month", "Aug"), P_("month", "Sep"),
                                               P_("month", "Oct"), P_("month", "Nov"), P_("month", "Dec")};
    return names[index % 12];
}

year_month_day Date(int64_t minutes) { return year_month_day{sys_days{days{Day(minutes)}}}; }
// c_encoding gives Sunday as 0, which is why the weekday tables start there.
unsigned WeekdayIndex(int64_t minutes) { return weekday{sys_days{days{Day(minutes)}}}.c_encoding(); }

// Gives -1 at the first character that is not a digit. There is no bounds check, so the caller
// must know that `at + count` lies within the text.
int Digits(std::string_view text, size_t at, size_t count) {
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<int64_t> Parse(std::string_view iso) {
    // The length test must come first: it guards the indexing here and the digit reads below.
    if ((iso.size() != 10 && iso.size() != 16) || iso[4] != '-' || iso[7] != '-') return std::nullopt;
    const int y = Digits(iso, 0, 4), m = Digits(iso, 5, 2), d = Digits(iso, 8, 2);
    if (y < 0 || m < 0 || d < 0) return std::nullopt;
    const year_month_day date{year{y}, month{unsigned(m)}, day{unsigned(d)}};
    // Digits alone let through dates such as 2023-02-30; ok() turns them away before the
    // conversion to days.
    if (!date.ok()) return std::nullopt;
    int64_t minutes = int64_t(sys_days{date}.time_since_epoch().count()) * 1440;
    if (iso.size() == 16) {
        const int h = Digits(iso, 11, 2), mi = Digits(iso, 14, 2);
        if (iso[10] != 'T' || iso[13] != ':' || h < 0 || h > 23 || mi < 0 || mi > 59) return std::nullopt;
        // For "1970-01-02T07:42" this adds 462 to 1440 and gives 1902.
        minutes += h * 60 + mi;
    }
    return minutes;
}

// Rounds down, not toward zero, so times before 1970 fall on the right day: -1 gives day -1, and
// the minute within that day is -1 + 1440 = 1439, or 23:59.
int64_t Day(int64_t minutes) { return minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440); }

std::string Iso(int64_t minutes) {
    const year_month_day d = Date(minutes);
    const int64_t inDay = minutes - Day(minutes) * 1440;
    char buf[24];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d", int(d.year()), unsigned(d.month()),
                  unsigned(d.day()), int(inDay / 60), int(inDay % 60));
    return buf;
}

std::string TimeOfDay(int64_t minutes) {
    const int64_t inDay = minutes - Day(minutes) * 1440;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%d:%02d", int(inDay / 60), int(inDay % 60));
    return buf;
}

std::string StatusBar(int64_t minutes) {
    return ShortWeekday(WeekdayIndex(minutes)) + " " + TimeOfDay(minutes);
}

// Months count from 1 and the table from 0.
std::string MonthName(int64_t minutes) { return _(kMonths[unsigned(Date(minutes).month()) - 1]); }

std::string DayHeading(int64_t minutes) {
    return host::FillIn(_("{weekday}, {month} {day}"),
                        {{"weekday", _(kWeekdays[WeekdayIndex(minutes)])},
                         {"month", MonthName(minutes)},
                         {"day", std::to_string(unsigned(Date(minutes).day()))}});
}

std::string ShortDate(int64_t minutes) {
    return host::FillIn(_("{month} {day}"), {{"month", ShortMonth(unsigned(Date(minutes).month()) - 1)},
                                             {"day", std::to_string(unsigned(Date(minutes).day()))}});
}

std::string DateAndTime(int64_t minutes) { return ShortDate(minutes) + ", " + TimeOfDay(minutes); }

std::string ListTime(int64_t at, int64_t now) {
    const int64_t days = Day(now) - Day(at);
    // A time on a later day than `now` also shows as a plain time of day.
    if (days <= 0) return TimeOfDay(at);
    // Stops at six days back, because at seven the weekday name would be today's own.
    if (days < 7) return ShortWeekday(WeekdayIndex(at));
    return ShortDate(at);
}

std::string Gap(int64_t from, int64_t to) {
    const int64_t days = Day(to) - Day(from);
    // Also the answer when `to` is on the same day or earlier, so callers compare the days first.
    if (days <= 1) return _("The next day");
    // Weeks start on Monday, as a calendar on the wall does.
    const auto monday = [](int64_t m) { return Day(m) - (WeekdayIndex(m) + 6) % 7; };
    // Adding 6 modulo 7 makes Monday 0 and Sunday 6. Wednesday to Saturday shares a Monday, while
    // Saturday to the next Monday does not and reads "Days later".
    if (monday(from) == monday(to)) return _("Later that week");
    if (days < 14) return _("Days later");
    if (days < 60) return _("Weeks later");
    return _("Months later");
}

std::string Span(int64_t first, int64_t last) {
    const year_month_day a = Date(first), b = Date(last);
    // The year counts too: October of one year to October of the next reads "October to October",
    // not one month.
    if (a.year() == b.year() && a.month() == b.month()) return MonthName(first);
    return host::FillIn(_("{first} to {last}"), {{"first", MonthName(first)}, {"last", MonthName(last)}});
}

}  // namespace StoryTime
