#pragma once
#include <string>
#include <string_view>

namespace host {

// The player's language as a tag ("en", "es", "en-XA", "ar-XB"), chosen by Settings › Language,
// on first start from LANGUAGE / LC_MESSAGES, or by --lang CODE.
const std::string& CurrentLanguage();
void SetLanguage(const std::string& code);  // also switches the gettext catalogue
bool IsRightToLeft();                       // for the current language
// The pseudo-languages: "en-XA" makes text ~35 % longer and accented, "ar-XB" right-to-left;
// any other code returns the text unchanged. Keeps rich-text tags (<bold>…<end>) and money
// figures ($1,007.50) intact.
std::string Pseudo(std::string_view text, std::string_view code);

}  // namespace host
