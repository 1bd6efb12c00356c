/*
 * Tests what the read-aloud feature says, in which order and for how long, by listening to the
 * speech events in the transcript instead of to sound. The fixture collects those events and moves
 * the game clock by hand, so that utterances end and waiting ones start at known times. Separate
 * tests cover the wording of control descriptions, the audio that the synthesizer writes to a
 * file, and text that is read because it was scrolled into view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "TestSupport.h"
#include "host/Object.h"
#include "host/Prefs.h"
#include "host/Time.h"
#include "host/input/KeyboardFocus.h"
#include "host/speech/Speech.h"
#include "host/ui/Accessible.h"
#include "host/ui/Image.h"
#include "host/ui/Label.h"
#include "host/ui/Mask.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"
#include "shell/ReadAloud.h"
#include "shell/Transcript.h"

namespace {

using host::Speech;
using nlohmann::json;

class ReadAloudTest : public ::testing::Test {
protected:
    testing_support::HostFixture host;
    std::vector<std::string> heard;  // "priority: text", as the transcript has them
    // The sink writes into heard through this, so heard must be declared first to exist before the
    // sink does. The destructor removes the sink while heard is still alive; left registered, it
    // would write into a dead fixture.
    int sink = Transcript::AddSink([this](const json& line) {
        if (line["event"] == "speech")
            heard.push_back(line["priority"].get<std::string>() + ": " + line["text"].get<std::string>());
    });
    ReadAloudTest() {
        ReadAloud::SetEnabled(true);
        Speech::Stop();
        // Drops whatever switching the feature on may have announced, so each test starts with an
        // empty list.
        heard.clear();
    }
    ~ReadAloudTest() override { Transcript::RemoveSink(sink); }

    // The caption sits on a child object, so describing the control means looking below it for its
    // label.
    host::Object* Control(const std::string& name, const std::string& caption) {
        host::Object* o = host::Object::Create(name);
        host::Object::Create("Caption", o)->AddComponent<host::Label>()->SetText(caption);
        return o;
    }
    void Wait(double seconds) {
        // Small steps let a queued utterance start soon after the one before it ends, as it would
        // in a running game. The last step takes only what is left: 0.12 s is played as 0.05, 0.05
        // and 0.02.
        for (double left = seconds; left > 0; left -= 0.05) {
            host::Time::time += std::min(left, 0.05);
            Speech::Frame();
        }
    }
};

// A short scene as a player hears it: the ring lands on a contact, a message arrives and is
// heard out whatever comes after it, a stale focus announcement is dropped, a banner waits its
// turn, and the reply the ring reaches is said with its place among the replies.
TEST_F(ReadAloudTest, AScriptedSceneIsHeardInPriorityOrder) {
    host::Object* contact = Control("Contact", "Teo");
    host::Object* back = Control("Back", "");
    host::Object* reply = Control("Choice1", "I can cover it.");
    reply->AddComponent<host::Accessible>()->prefix = "Reply 1 of 2: ";
    struct Step {
        std::function<void()> act;
        double wait;
    };
    // The waits decide the outcome. With 0.1 s between the early steps, each arrives while the one
    // before is still being spoken; the 5 s give the message and the reply time to end and the
    // banner time to start, and the 30 s let the last message finish.
    const std::vector<Step> steps = {
        {[&] { ReadAloud::Focus(contact); }, 0.1},
        {[] { ReadAloud::Typing("Teo"); }, 0.1},  // interrupts the focus
        {[] { ReadAloud::Typing("Teo"); }, 0.1},  // said once
        {[] { ReadAloud::Message("Teo", "mom\nMOM"); }, 0.1},
        {[&] { ReadAloud::Focus(back); }, 0.1},   // waits behind the message…
        {[&] { ReadAloud::Focus(reply); }, 0.1},  // …and is replaced by a newer focus
        {[] { ReadAloud::Banner("Bank", "−$45.00. Balance $312.40."); }, 5},  // after the reply
        {[] { ReadAloud::Message("You", "I can cover it."); }, 30},           // cuts the banner short
    };
    for (const Step& s : steps) {
        s.act();
        Wait(s.wait);
    }
    // A line is logged when its speech starts, so the banner is listed although it is cut short,
    // while the focus on Back, replaced while it waited, is missing.
    const std::vector<std::string> expected = {
        "focus: Teo. Button.",
        "notice: Teo is typing",
        "message: Teo: mom / MOM",
        "focus: Reply 1 of 2: I can cover it. Button.",
        "notice: Bank. −$45.00. Balance $312.40.",
        "message: You: I can cover it.",
    };
    EXPECT_EQ(heard, expected);
    EXPECT_FALSE(Speech::Busy());
}

TEST_F(ReadAloudTest, AMessageIsBusyUntilItsWordsAreSpokenAtThePacesRate) {
    ReadAloud::Message("Teo", "one two three four five six");
    const float seconds = Speech::Duration("Teo: one two three four five six", Speech::Rate());
    // Seven words, the speaker's name included, at 180 a minute take 2.33 s, and a fixed 0.3 s is
    // added: about 2.63 s.
    EXPECT_NEAR(seconds, 0.3f + 7 * 60.f / 180.f, 1e-4);
    Wait(seconds - 0.05);
    EXPECT_TRUE(ReadAloud::ReadingMessage());
    Wait(0.1);
    EXPECT_FALSE(ReadAloud::ReadingMessage());
    EXPECT_LT(Speech::Duration("a b c", 2), Speech::Duration("a b c", 1));
}

TEST_F(ReadAloudTest, TurningItOffIsStoredAndSilencesEverything) {
    ReadAloud::Message("Teo", "hello there");
    // The message is still being spoken here, so switching off has to cut it as well as refuse
    // later ones.
    ReadAloud::Toggle();
    EXPECT_FALSE(ReadAloud::Enabled());
    EXPECT_EQ(host::Prefs::GetInt("ReadAloud"), 0);
    EXPECT_FALSE(Speech::Busy());
    heard.clear();
    ReadAloud::Message("Teo", "unheard");
    EXPECT_TRUE(heard.empty());
    ReadAloud::Toggle();
    EXPECT_EQ(host::Prefs::GetInt("ReadAloud"), 1);
    EXPECT_EQ(heard, std::vector<std::string>{"notice: Read aloud on."});
}

TEST(AccessibleDescription, NamesRoleAndStateReadAsOneSentence) {
    testing_support::HostFixture host;
    host::Object* pill = host::Object::Create("LargeChoice");
    host::Object::Create("Caption", pill)->AddComponent<host::Label>()->SetText("<b>Large</b>");
    EXPECT_EQ(host::Accessible::Describe(pill), "Large. Button.");
    // The state is added after the role and leaves the caption alone, whose markup is not read
    // out.
    pill->AddComponent<host::Accessible>()->state = "Selected";
    EXPECT_EQ(host::Accessible::Describe(pill), "Large. Button. Selected.");
    host::Object* icon = host::Object::Create("Close");
    // With no label to read, the object's own name stands in.
    EXPECT_EQ(host::Accessible::Describe(icon), "Close. Button.");
}

// No sound device here: espeak-ng renders to a file, which must hold speech, not silence.
TEST(SpeechSynthesis, EspeakRendersUtterancesThatAreNotSilence) {
    testing_support::TempDir dir;
    for (const char* text :
         {"Teo: mom / MOM", "Reply 1 of 2: I can cover it. Button.", "Bank. Balance $312.40."}) {
        SCOPED_TRACE(text);
        const std::string path = dir.File("said.wav");
        ASSERT_TRUE(Speech::WriteWav(text, path));
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        // Must hold before the header's 44 bytes are subtracted below: the sizes are unsigned, so
        // a shorter file would wrap round to a huge sample count.
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
        double sum = 0;
        const size_t n = (bytes.size() - 44) / 2;
        for (size_t i = 0; i < n; ++i) {
            int16_t v;
            // Samples are 16 bits wide; copying the bytes avoids reading an int16_t through a char
            // pointer.
            std::memcpy(&v, bytes.data() + 44 + 2 * i, 2);
            // Squares are summed as double, since a long run of them would overflow an int.
            sum += double(v) * v;
        }
        EXPECT_GT(n, 8000u);                   // well over half a second at 22 kHz
        EXPECT_GT(std::sqrt(sum / n), 300.0);  // loud enough to be speech
    }
}

// Text with nothing to focus in it is still heard: scrolled by keys, what came into view is read.
TEST_F(ReadAloudTest, TextScrolledByKeysIsReadAsItComesIntoView) {
    host::Object* view = host::Object::Create("Help");
    view->transform()->SetSizeDelta({1080, 400});
    view->AddComponent<host::Image>();
    view->AddComponent<host::Mask>();
    host::Object* content = host::Object::Create("Content", view);
    host::RectTransform* c = content->transform();
    c->SetAnchors({0, 1}, {1, 1});
    c->SetPivot({0.5f, 1});
    c->SetSizeDelta({0, 1200});
    auto* scroll = view->AddComponent<host::ScrollRect>();
    scroll->content = c;
    // Without inertia the content does not glide on after a key, so the checks can follow at once
    // with no frames between.
    scroll->inertia = false;
    const char* lines[] = {"Keyboard", "Tab moves the ring.", "Enter taps."};
    for (int i = 0; i < 3; ++i) {
        host::Object* line = host::Object::Create("Line", content);
        host::RectTransform* t = line->transform();
        t->SetAnchors({0, 1}, {1, 1});
        t->SetPivot({0.5f, 1});
        // The lines start 400 apart, the height of the view, so only the first is in view at the
        // start and the others lie at 400 and 800 below the top.
        t->SetAnchoredPosition({0, -400.f * float(i)});
        t->SetSizeDelta({0, 100});
        line->AddComponent<host::Label>()->SetText(lines[i]);
    }
    host.runner.Frame();
    heard.clear();
    host::KeyboardFocus::Page(1);
    // Exactly one entry: the heading that was already in view is not read again, and the third
    // line has not been reached.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "focus: Tab moves the ring.");
    host::KeyboardFocus::ToEdge(true);
    EXPECT_EQ(heard.back(), "focus: Enter taps.");
}

}  // namespace
