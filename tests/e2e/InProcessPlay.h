#pragma once

class AutoPlayer;

namespace e2e {

// A playthrough inside the test's own process, for tests that look at every frame: the shipped
// game's start page, and an auto-player that starts profile `profileId` and always takes the
// first reply, with the clock a thousand times faster. Step frames until it is Finished(), then
// set host::Time::timeScale back to 1.
AutoPlayer* StartFirstReplyPlay(int profileId);

}  // namespace e2e
