/*
 * Holds one process-wide record of the storage trouble in force and answers what to show, what to
 * log and whether play can go on. Report counts a failure and decides which trouble is current;
 * Clear ends it, and the remaining functions read the record. Nothing here locks, so calls must
 * not overlap between threads.
 */
#include "database/StorageTrouble.h"

#include <chrono>

#include "host/Log.h"
#include "host/Translate.h"

namespace DataBank {
namespace {

using Kind = StorageTrouble::Kind;

struct State {
    bool active = false;
    Kind kind = Kind::Unwritable;
    std::string detail;
    // Indexed by Kind's value, so a new Kind needs a longer array.
    int counts[3] = {0, 0, 0};
    std::chrono::steady_clock::time_point since;
};

State& S() {
    static State s;
    return s;
}

}  // namespace

void StorageTrouble::Report(Kind kind, const std::string& detail) {
    State& s = S();
    int& count = s.counts[int(kind)];
    ++count;
    // A game that cannot go on outranks a write that waits.
    if (!s.active || (kind != Kind::Unwritable && s.kind == Kind::Unwritable)) {
        // Kept when a graver kind takes over, so SecondsActive still counts from the first report.
        if (!s.active) s.since = std::chrono::steady_clock::now();
        s.active = true;
        s.kind = kind;
        s.detail = detail;
    }
    // Once per kind: a disk that stays full must not flood the log every frame.
    if (count == 1) host::Log::Error(Line());
}

void StorageTrouble::Clear() {
    State& s = S();
    if (s.active && s.kind == Kind::Unwritable) {
        const int n = s.counts[int(Kind::Unwritable)];
        host::Log::Info("Saved game written again after " + std::to_string(n) + " failed attempt" +
                        (n == 1 ? "" : "s"));
        // Starting again from 0 lets the next failed write be logged as a first one. The other
        // kinds keep their counts.
        s.counts[int(Kind::Unwritable)] = 0;
    }
    s.active = false;
}

bool StorageTrouble::Active() { return S().active; }

bool StorageTrouble::Fatal() { return S().active && S().kind != Kind::Unwritable; }

std::string StorageTrouble::Message() {
    if (!S().active) return {};
    if (S().kind == Kind::Unreadable)
        return _("Your saved game could not be read. It has been set aside; choose New game to play again.");
    if (S().kind == Kind::Unplayable)
        return _(
            "Your saved game stops at a part of the story that cannot be played, so it cannot go on. "
            "Choose New game to play again.");
    return _(
        "Your game could not be saved: the storage is full or read-only. Free some space; the story "
        "goes on as soon as it can be saved.");
}

// Does not ask whether trouble is active: after Clear it still describes the last one.
std::string StorageTrouble::Line() {
    const State& s = S();
    const char* what = s.kind == Kind::Unreadable   ? "keelstone: saved game unreadable: "
                       : s.kind == Kind::Unplayable ? "keelstone: saved game cannot be played: "
                                                    : "keelstone: saved game cannot be written: ";
    return what + s.detail;
}

int StorageTrouble::Count(Kind kind) { return S().counts[int(kind)]; }

// The steady clock keeps the figure unaffected by changes to the system time.
double StorageTrouble::SecondsActive() {
    if (!S().active) return 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - S().since).count();
}

void StorageTrouble::ResetForTest() { S() = State{}; }

}  // namespace DataBank
