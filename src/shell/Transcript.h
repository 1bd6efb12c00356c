#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

// The play transcript: one JSON object per line for each thing a player would notice (a node
// started, a message placed, a banner pushed, a bank change…). Authors read it to play-test a
// story; tests and benchmarks compare runs with it. Writing is a no-op unless a file or a sink is
// attached, so the game calls it freely.
class Transcript {
public:
    // Appends to this file from now on, flushing every line.
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();

    // Writes {"t": game seconds, "event": event, ...fields}.
    static void Write(const std::string& event, nlohmann::json fields = nlohmann::json::object());

    // Sees every line as an object (tests, the built-in player).
    static int AddSink(std::function<void(const nlohmann::json&)> sink);
    static void RemoveSink(int id);
};
