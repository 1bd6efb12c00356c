#pragma once

namespace host {
class Object;
}

// The settings app's "Reading" page: text size, reading pace, reduced motion and high contrast,
// built into the page's scrolling column.
void BuildReadingChoices(host::Object* column);
// The settings app's "Sound" page: volume and mute.
void BuildSoundChoices(host::Object* column);
// The languages with a catalogue, each named in itself, one under another.
void BuildLanguageChoices(host::Object* column);
