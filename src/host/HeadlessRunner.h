#pragma once
#include <functional>

namespace host {

// Steps the world with a fixed frame duration as fast as it can: tests and --headless runs.
class HeadlessRunner {
public:
    explicit HeadlessRunner(float fixedDelta = 1.f / 60.f) : m_dt(fixedDelta) {}
    float fixedDelta() const { return m_dt; }
    void Frame();
    void Frames(int count);
    // Runs for this many seconds of game time (at least one frame).
    void RunFor(double gameSeconds);
    // Runs until the condition holds or the game-time limit passes; true when it held.
    bool RunUntil(const std::function<bool()>& condition, double maxGameSeconds);

private:
    float m_dt;
};

}  // namespace host
