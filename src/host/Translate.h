#pragma once
#include "host/Language.h"

// The markers xgettext looks for (po/CMakeLists.txt names them): every text a player reads goes
// through one of these, so translators see it and the player reads it in their language.
//   _("Settings")                      a text
//   P_("button", "Back")               one English word with two meanings: the context tells them apart
//   N_("%d message", "%d messages", n) a text with a count: the catalogue picks the plural form
//   M_("Sound")                        marks a text kept in a table; translated where it is shown
#define _(text) ::host::Translate(text)
#define P_(context, text) ::host::TranslateInContext(context, text)
#define N_(one, many, n) ::host::TranslatePlural(one, many, n)
#define M_(text) text
