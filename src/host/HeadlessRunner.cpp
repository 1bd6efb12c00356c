/*
 * Advances the world in whole frames of one fixed length, by count, by game time or until a
 * condition holds.
 */
#include "host/HeadlessRunner.h"

#include "host/Time.h"
#include "host/World.h"

namespace host {

void HeadlessRunner::Frame() { World::Get().Step(m_dt); }

void HeadlessRunner::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

void HeadlessRunner::RunFor(double gameSeconds) {
    double end = Time::time + gameSeconds;
    // The 1e-9 slack keeps a rounding shortfall in Time::time from costing an extra frame.
    do Frame();
    while (Time::time < end - 1e-9);
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& condition, double maxGameSeconds) {
    double end = Time::time + maxGameSeconds;
    while (!condition()) {
        if (Time::time >= end) return false;
        Frame();
    }
    return true;
}

}  // namespace host
