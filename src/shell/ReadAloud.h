#pragma once
#include <string>

namespace host {
class Object;
}

// What the game says when it reads itself aloud, as a phone's screen reader would: the focused
// control, each message as it arrives, banners, screen titles, mail, news and the ending. The
// host's Speech decides when; this decides what. Kept in the stored preferences ("Read aloud").
namespace ReadAloud {

bool Enabled();
void SetEnabled(bool on);
void Toggle();
// --read-aloud: on for this run whatever the preference says.
inline bool forcedOn = false;

// Speech follows the preference and the reading pace; the transcript and the keyboard focus are
// wired to it. The scenes call it when they are built (through Reading::Apply).
void Apply();
// The speech rate for the reading pace: quicker pace, quicker voice.
float Rate();

void Focus(const host::Object* control);
// "Teo: mom / MOM".
void Message(const std::string& speaker, const std::string& text);
// Once for each run of messages by one writer.
void Typing(const std::string& speaker);
void Banner(const std::string& app, const std::string& lines);
// A screen's title, a page of mail, news or the ending: said after what is being said.
void Notice(const std::string& text);
// A message is still being read (the conversation waits for it before typing the next).
bool ReadingMessage();

}  // namespace ReadAloud
