#include "shell/StoryClock.h"

#include <algorithm>
#include <cmath>

#include "database/StoryStep.h"
#include "host/Instance.h"
#include "host/Time.h"
#include "shell/StoryTime.h"

namespace {

using DataBank::StoryCalendar::Calendar;
using DataBank::StoryCalendar::Cluster;

constexpr int64_t kWaking = StoryClock::kDayEnds - StoryClock::kDayStarts;

// Moves a time into the waking hours (the next morning when it is late), then on by `minutes`
// of waking time.
int64_t AddWaking(int64_t at, int64_t minutes) {
    int64_t day = StoryTime::Day(at), inDay = at - day * 1440;
    if (inDay < StoryClock::kDayStarts) inDay = StoryClock::kDayStarts;
    if (inDay >= StoryClock::kDayEnds) ++day, inDay = StoryClock::kDayStarts;
    int64_t awake = inDay - StoryClock::kDayStarts + minutes;
    day += awake / kWaking;
    return day * 1440 + StoryClock::kDayStarts + awake % kWaking;
}

struct DaySpan {
    int64_t firstDay = 0, days = 1;
};

std::optional<DaySpan> SpanOf(const Cluster& c) {
    const std::optional<int64_t> start = StoryTime::Parse(c.start), end = StoryTime::Parse(c.end);
    if (!start || !end) return std::nullopt;
    const int64_t first = StoryTime::Day(*start);
    return DaySpan{first, std::max<int64_t>(1, StoryTime::Day(*end) - first + 1)};
}

// The waking minute a share `part` of `whole` of the cluster's time reaches.
int64_t PointOf(const DaySpan& span, size_t part, size_t whole) {
    const int64_t total = span.days * kWaking;
    const int64_t m =
        std::min<int64_t>(total - 1, total * int64_t(part) / int64_t(std::max<size_t>(whole, 1)));
    return (span.firstDay + m / kWaking) * 1440 + StoryClock::kDayStarts + m % kWaking;
}

}  // namespace

std::optional<int64_t> StoryClock::At(const Calendar& calendar, double elapsed) {
    if (calendar.clusters.empty()) return std::nullopt;
    auto current = std::find_if(calendar.clusters.begin(), calendar.clusters.end(),
                                [](const Cluster& c) { return !c.done; });
    const bool finished = current == calendar.clusters.end();
    const Cluster& cluster = finished ? calendar.clusters.back() : *current;
    const std::optional<DaySpan> span = SpanOf(cluster);
    if (!span) return std::nullopt;
    const size_t n = cluster.situations.size();
    const size_t done = finished ? n
                                 : size_t(std::count_if(cluster.situations.begin(), cluster.situations.end(),
                                                        [](const auto& s) { return s.done; }));
    // After the last situation the clock stays where that one began (or later, where it went).
    int64_t at = PointOf(*span, finished && n > 0 ? n - 1 : done, n);
    const int64_t slotEnd = done < n ? PointOf(*span, done + 1, n) - 1 : at;
    if (std::optional<int64_t> stamp = StoryTime::Parse(calendar.latestStamp)) at = std::max(at, *stamp);
    for (const auto& s : cluster.situations)
        if (s.done || s.started)
            if (std::optional<int64_t> pin = StoryTime::Parse(s.pinnedDay))
                at = std::max(at, *pin + kPinnedHour);
    at = AddWaking(at, 0);
    if (finished || elapsed <= 0) return at;
    // A situation that plays long stops short of the next one's share; one already past it still
    // lets half an hour go by.
    const int64_t limit = slotEnd > at ? slotEnd : AddWaking(at, 30);
    return std::min(AddWaking(at, int64_t(elapsed * kMinutesPerSecond)), limit);
}

std::optional<std::pair<int64_t, int64_t>> StoryClock::Span(const Calendar& calendar) {
    if (calendar.clusters.empty()) return std::nullopt;
    const std::optional<DaySpan> first = SpanOf(calendar.clusters.front()),
                                 last = SpanOf(calendar.clusters.back());
    if (!first || !last) return std::nullopt;
    return std::pair{first->firstDay * 1440 + kDayStarts,
                     (last->firstDay + last->days - 1) * 1440 + kDayEnds - 1};
}

std::string StoryClock::NowAs(Format format) {
    StoryClock* clock = host::Find<StoryClock>();
    const std::optional<int64_t> now = clock ? clock->Now() : std::nullopt;
    return now ? format(*now) : std::string();
}

std::string StoryClock::StampAs(const std::map<std::string, std::string>& stamps, const std::string& key,
                                Format format) {
    const auto it = stamps.find(key);
    const std::optional<int64_t> at = it == stamps.end() ? std::nullopt : StoryTime::Parse(it->second);
    return at ? format(*at) : std::string();
}

void StoryClock::Awake() {
    SingleInstance::Awake();
    DataBank::StoryCalendar::stampNow = [this] {
        const std::optional<int64_t> now = Now();
        return now ? StoryTime::Iso(*now) : std::string();
    };
}

void StoryClock::OnDestroy() {
    if (Instance == this) DataBank::StoryCalendar::stampNow = nullptr;
    SingleInstance::OnDestroy();
}

const Calendar& StoryClock::calendar() {
    Refresh();
    return m_calendar;
}

// Read again after each story step, never inside one: the rows a node writes are stamped with
// the time the player saw while it played, not with the state its own end leaves behind.
void StoryClock::Refresh() {
    // Until a calendar is found (the game's database may still be on its way at a scene's first
    // frames), it is looked for again now and then, not only after steps.
    const bool retry = m_calendar.clusters.empty() && host::Time::frameCount >= m_readFrame + kRetryFrames;
    if (m_readAt == DataBank::StoryStep::endedSteps && !retry) return;
    if (DataBank::StoryStep::IsOpen() && m_readAt != UINT64_MAX) return;
    m_readAt = DataBank::StoryStep::endedSteps;
    m_readFrame = host::Time::frameCount;
    m_calendar = DataBank::StoryCalendar::Read();
    const std::optional<int64_t> base = At(m_calendar, 0);
    if (base != m_base) m_base = base, m_baseSince = host::Time::time;
}

std::optional<int64_t> StoryClock::Now() {
    Refresh();
    if (!m_base) return std::nullopt;
    const int64_t now = std::max(m_latest, At(m_calendar, host::Time::time - m_baseSince).value_or(*m_base));
    m_latest = now;
    return now;
}

std::optional<int64_t> StoryClock::Shown() {
    const std::optional<int64_t> now = Now();
    if (!now) return std::nullopt;
    if (m_shown == INT64_MIN) m_shown = *now;
    if (*now - m_shown > kCatchUpAbove && m_catchUpSince < 0)
        m_catchUpFrom = m_shown, m_catchUpSince = host::Time::time;
    if (m_catchUpSince >= 0) {
        m_catchUpTo = *now;
        const double t = std::min(1.0, (host::Time::time - m_catchUpSince) / kCatchUpSeconds);
        const int64_t between = m_catchUpFrom + int64_t(double(m_catchUpTo - m_catchUpFrom) * t);
        m_shown = std::max(m_shown, std::min(m_catchUpTo, AddWaking(between, 0)));
        if (t >= 1) m_catchUpSince = -1;
    } else {
        m_shown = *now;
    }
    return m_shown;
}
