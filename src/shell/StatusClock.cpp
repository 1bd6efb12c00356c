#include "shell/StatusClock.h"

#include <ctime>

#include "host/Instance.h"
#include "host/ui/Label.h"
#include "shell/StoryClock.h"
#include "shell/StoryTime.h"

std::string StatusClock::Format(int hour, int minute) {
    char buf[8];
    // Only the minutes are padded: 9 and 5 give "9:05".
    std::snprintf(buf, sizeof buf, "%d:%02d", hour, minute);
    return buf;
}

void StatusClock::Update() {
    if (!label) return;
    if (!frozen.empty()) {
        label->SetText(frozen);
        return;
    }
    // A story that says when it happens shows its own day and hour.
    if (StoryClock* story = host::Find<StoryClock>())
        if (const std::optional<int64_t> shown = story->Shown()) {
            label->SetText(StoryTime::StatusBar(*shown));
            return;
        }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    label->SetText(Format(local.tm_hour, local.tm_min));  // unchanged text does not redraw
}
