/*
 * Checks that a transcript line carries the real time and event name even when the caller's fields
 * use the keys t and event. The line is compared both in the file and as a sink received it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestSupport.h"
#include "host/Time.h"
#include "shell/Transcript.h"

namespace {

TEST(Transcript, FieldsNamedTOrEventNeverHideTheRealOnes) {
    testing_support::TempDir dir;
    const std::string path = dir.File("run.jsonl");
    nlohmann::json seen;
    const int sink = Transcript::AddSink([&](const nlohmann::json& line) { seen = line; });
    ASSERT_TRUE(Transcript::Open(path));
    host::Time::time = 2.5;
    Transcript::Write("bank", {{"t", 99}, {"event", "other"}, {"change", -5}});
    Transcript::Close();
    Transcript::RemoveSink(sink);
    host::Time::Reset();

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    // The raw text also pins the order of the keys, which comparing json objects does not.
    EXPECT_EQ(text.str(), "{\"t\":2.5,\"event\":\"bank\",\"change\":-5}\n");
    EXPECT_EQ(seen, (nlohmann::json{{"t", 2.5}, {"event", "bank"}, {"change", -5}}));
}

}  // namespace
