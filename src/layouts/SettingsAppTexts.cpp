/*
 * Defines the fixed texts that the settings app shows: the about and help pages, a title and a
 * body for both endings, and the question asked before starting over. They are constant pointers
 * set up at namespace scope, so reading them needs no scene and no earlier call. The strings carry
 * their own layout, with blank lines between paragraphs and bold tags for headings, so they need a
 * label that draws rich text. The header's extern declarations, included first, give these const
 * pointers external linkage; without them they would be private to this translation unit.
 */
#include "layouts/SettingsAppTexts.h"

#include "host/Translate.h"

namespace SettingsAppTexts {

// The compiler joins the adjacent literals into one string, so a piece that stops in the middle of
// a sentence ends with a space. Drop that space and two words run together on screen.
const char* const kAbout =
    M_("For a little while, this phone belongs to someone else.\n\n"
       "Their messages arrive here, and so do their e-mails, the local news, every payment in and out "
       "of their account, and the people who have their back. You answer for them.\n\n"
       "Nothing here is a test. There is no score to beat and no right reply, only the next message "
       "and what you decide to say. Small things add up: a favour returned, a bill paid on time, a "
       "friend you made time for.\n\n"
       "Every story in Keelstone is made up, and written with care about lives that are ordinary, "
       "hard and worth telling.");

// Every section is a bold heading, one line break and a body, with a blank line before the next
// heading; the last section ends without one. Keys, buttons and page names are typed out as plain
// words, so renaming the Continue button or moving a shortcut leaves this page behind unless it is
// edited too.
const char* const kHelp =
    M_("<b>Banners</b>\n"
       "When something arrives, a banner appears below the app icons, or for a moment at the top "
       "while an app is open. Tap it to go straight there, or swipe it aside. A red count on an "
       "icon says how much waits in that app. Pull down from the top of the screen, or press N, to "
       "see every banner so far.\n\n"
       "<b>Messages</b>\n"
       "Open a conversation to read it as it comes in. When two replies appear at the bottom, tap the "
       "one you mean. What is sent stays sent, so take your time.\n\n"
       "<b>Mail</b>\n"
       "Open a thread to read it. When an answer is needed, pick one of the two replies and send it.\n\n"
       "<b>News</b>\n"
       "What is happening in town. It can reach your life sooner than you think.\n\n"
       "<b>Bank</b>\n"
       "Your balance and everything that moved it. The widget on the home screen shows how things "
       "stand at a glance.\n\n"
       "<b>Circle</b>\n"
       "The people on your side. They come and go with the choices you make, and when the story ends "
       "each of them chips in a little money.\n\n"
       // The factors follow GameSpeed.gameSpeed in HomePageLayout.cpp.
       "<b>Speed</b>\n"
       "On a keyboard, the number keys set the pace of the story: 1 real time, 2 five times faster, "
       "3 ten times faster. Waiting for a reply is shorter at 2 or 3; what happens stays the same.\n\n"
       "<b>Keyboard</b>\n"
       "Everything can be played without a mouse. Tab or the arrow keys move a ring over what "
       "can be tapped (Shift+Tab goes the other way), and Enter taps it. Escape goes back: from a "
       "conversation to your contacts, from a thread to the inbox, from a reply to its thread, and "
       "from an app to the home screen. Page Up, Page Down, Home and End scroll long text. "
       "Ctrl+Q quits; F11 or Alt+Enter fills the screen. A game controller works too: the d-pad "
       "moves the ring, A taps, B goes back and Start opens Settings.\n\n"
       "<b>Reading</b>\n"
       "Settings, Reading: larger text, a quicker or slower pace (or messages at once, without "
       "typing), fades instead of slides, black in place of grey text, and reading aloud (V turns "
       "it on and off). Settings, Sound: the volume, or no sound at all.\n\n"
       "<b>Saving</b>\n"
       "The story saves itself as you go. Close the game whenever you like: Continue on the start "
       "page picks up where you left off.\n\n"
       "<b>Starting over</b>\n"
       "Start over takes you back to choose a life. The story you are in is only set aside once you "
       "confirm someone new.");

// Title and body are separate strings, so they can be put in separate labels. This pair speaks of
// a balance above zero and the next pair of one below it, so a title must be shown with its own
// body.
const char* const kGoodEndingTitle = M_("You made it through");

const char* const kGoodEnding =
    M_("The last message has been read, and the balance is still above zero.\n\n"
       "It was not always easy, and not every day went the way you hoped. But the bills got paid, the "
       "hard conversations were had, and the people who matter are still close.\n\n"
       "Some of it was luck. Most of it was the small, steady choices: the replies you took a moment "
       "over, the money you did not spend, the help you asked for and the help you gave.\n\n"
       "Thank you for carrying this life for a while. When you are ready, start over and see the "
       "world through someone else’s phone.");

const char* const kBadEndingTitle = M_("The story ends in the red");

// It closes by inviting the player to start over, as the good ending does, so both rely on that
// choice being within reach of the page that shows them.
const char* const kBadEnding =
    M_("The last message has been read, and the balance has slipped below zero.\n\n"
       "Sometimes the rent, the repairs and everything else arrive in the same month, and no single "
       "reply could have held all of it. That is not a verdict on you, or on them.\n\n"
       "Plenty of people end a season like this one and find their way back, usually with a hand "
       "from the people around them. Debt is a hard place to stand, but it is not the end of anyone’s "
       "story.\n\n"
       "If you would like to try again, start over. Other choices lead down other roads, and you know "
       "a little more now than you did at the beginning.");

const char* const kStartOverTitle = M_("Start over?");

// This is a promise to the player: going back to the start page must leave the save alone until a
// new life is confirmed there. The last section of the help page says the same, so the two have to
// change together.
const char* const kStartOver =
    M_("You will go back to the start page to choose a life. This story stays saved until you "
       "confirm someone new there.");

}  // namespace SettingsAppTexts
