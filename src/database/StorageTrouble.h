#pragma once
#include <string>

namespace DataBank {

// Storage the game cannot use: a saved game that cannot be read or written. The first report of
// a kind is logged, repeats only counted; the player is shown Message() until Clear().
class StorageTrouble {
public:
    // Unplayable: the saved game reads, but its progress stops at a node that cannot be played.
    enum class Kind { Unreadable, Unwritable, Unplayable };

    static void Report(Kind kind, const std::string& detail);
    static void Clear();
    static bool Active();
    // Whether the game can go on once storage recovers (a write waits) or not (a file is
    // unreadable, or its progress cannot be played).
    static bool Fatal();
    // The player-facing text: what happened and what to do.
    static std::string Message();
    // The one terminal line.
    static std::string Line();
    static int Count(Kind kind);
    // Wall-clock seconds since the current trouble began.
    static double SecondsActive();
    static void ResetForTest();
};

}  // namespace DataBank
