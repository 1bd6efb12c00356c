#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "database/StoryCalendar.h"
#include "host/Component.h"
#include "host/Instance.h"

// The story's own clock, for a profile whose clusters say when they happen. Inside the cluster
// being played it stands at the share of the cluster's situations already finished, spread over
// the waking hours of the cluster's days, and moves on a story minute per second of game time up
// to where the next situation's share begins. It never runs back: the newest stamped history row
// and the pinned day of a started situation hold it up. All of that comes from the save, so a
// continued game starts where the clock stood at the last story step.
class StoryClock : public host::SingleInstance<StoryClock> {
public:
    static constexpr int kDayStarts = 7 * 60, kDayEnds = 23 * 60;  // the hours messages come in
    static constexpr int kPinnedHour = 9 * 60;                     // a pinned situation's morning
    static constexpr double kMinutesPerSecond = 1.0;
    // A jump forward of more than this many minutes is shown running over kCatchUpSeconds.
    static constexpr int64_t kCatchUpAbove = 90;
    static constexpr double kCatchUpSeconds = 3.0;

    // Where the story stands `elapsed` seconds of game time after the state in `calendar`; none
    // when the profile has no story time.
    static std::optional<int64_t> At(const DataBank::StoryCalendar::Calendar& calendar, double elapsed);
    // The first cluster's first waking minute and the last cluster's last one; none without story time.
    static std::optional<std::pair<int64_t, int64_t>> Span(const DataBank::StoryCalendar::Calendar& calendar);

    // A list's words for a time: `format` of the story time now, or of the stamp under `key`;
    // empty without story time or without a stamp.
    using Format = std::string (*)(int64_t);
    static std::string NowAs(Format format);
    static std::string StampAs(const std::map<std::string, std::string>& stamps, const std::string& key,
                               Format format);

    // The story time now (what new history rows are stamped with).
    std::optional<int64_t> Now();
    // What the status bar shows: Now, except that a jump of days runs by visibly.
    std::optional<int64_t> Shown();
    const DataBank::StoryCalendar::Calendar& calendar();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refresh();

    DataBank::StoryCalendar::Calendar m_calendar;
    static constexpr uint64_t kRetryFrames = 30;
    uint64_t m_readAt = UINT64_MAX;  // the story step count the calendar was read at
    uint64_t m_readFrame = 0;
    std::optional<int64_t> m_base;  // At(calendar, 0)
    double m_baseSince = 0;         // game time the base took its value
    int64_t m_latest = INT64_MIN;   // never shown or stamped earlier than this again
    int64_t m_shown = INT64_MIN;
    int64_t m_catchUpFrom = 0, m_catchUpTo = 0;
    double m_catchUpSince = -1;
};
