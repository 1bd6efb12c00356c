/*
 * Stores one number per profile in the preferences: 1 for a good ending, 2 for a bad one, while 0
 * means no ending is recorded.
 */
#include "start/FinishedLives.h"

#include "host/Prefs.h"
#include "host/Translate.h"

namespace FinishedLives {
namespace {

std::string Key(int profileId) { return "Finished" + std::to_string(profileId); }

}  // namespace

void Record(int profileId, bool goodEnding) {
    // Writes only when the value differs; a later ending replaces the earlier one.
    if (host::Prefs::GetInt(Key(profileId)) != (goodEnding ? 1 : 2))
        host::Prefs::SetInt(Key(profileId), goodEnding ? 1 : 2);
}

std::optional<bool> Ending(int profileId) {
    const int value = host::Prefs::GetInt(Key(profileId));
    if (value == 0) return std::nullopt;
    return value == 1;
}

std::string Mark(bool goodEnding) {
    return std::string("<size=-12>  \u00B7  ") + (goodEnding ? _("ended well") : _("ended in the red")) +
           "</size>";
}

}  // namespace FinishedLives
