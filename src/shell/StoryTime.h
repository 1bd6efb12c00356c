#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Story time as minutes since 1970-01-01 00:00 (no time zone: the story's own wall clock), and the
// words a phone shows for it.
namespace StoryTime {

// "YYYY-MM-DD" (midnight) or "YYYY-MM-DDTHH:MM"; none for anything else.
std::optional<int64_t> Parse(std::string_view iso);
std::string Iso(int64_t minutes);  // "YYYY-MM-DDTHH:MM"
int64_t Day(int64_t minutes);      // days since 1970-01-01

std::string StatusBar(int64_t minutes);    // "Tue 7:42"
std::string TimeOfDay(int64_t minutes);    // "7:42"
std::string DayHeading(int64_t minutes);   // "Tuesday, October 14"
std::string ShortDate(int64_t minutes);    // "Oct 14"
std::string DateAndTime(int64_t minutes);  // "Oct 14, 7:42"
std::string MonthName(int64_t minutes);    // "October"
// A list row's time seen at `now`: "7:42" the same day, "Tue" within the week before, else "Oct 14".
std::string ListTime(int64_t at, int64_t now);
// How a thread that resumes after `from` reads at `to`, when they are on different days:
// "The next day", "Later that week", "Days later", "Weeks later", "Months later".
std::string Gap(int64_t from, int64_t to);
// The span of a life, "October to May"; one month alone when both ends share it.
std::string Span(int64_t first, int64_t last);

}  // namespace StoryTime
