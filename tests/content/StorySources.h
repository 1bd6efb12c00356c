/*
 * Supplies a small story in memory, so that tests can exercise the content code without files on
 * disk. A test takes the valid profile text, breaks or changes one spot with Edit, wraps the
 * result with Sources and compares the diagnostics as plain lines from Messages. The numbers
 * beside the profile's lines are its YAML line numbers, so they must be kept right when a line is
 * added or removed.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Diagnostics.h"
#include "StoryLoader.h"

// Story folders written in the test itself: members.yaml, profiles and the pictures there are.
namespace content_test {

// The profile's circle names this id, so the two texts have to change together.
inline const char* kMembers =
    "members:\n"
    "  - id: amy\n"
    "    name: Amy\n";

// A small valid profile: one cluster of a text, a news item and an e-mail thread.
inline const char* kProfile =
    "number: 1\n"                   // 1
    "name: Ann\n"                   // 2
    "color: Red\n"                  // 3
    "bank: 100\n"                   // 4
    "circle: [amy]\n"               // 5
    "clusters:\n"                   // 6
    "  - id: c1\n"                  // 7
    "    opening: s1\n"             // 8
    "    situations: [s2, s3]\n"    // 9
    "situations:\n"                 // 10
    "  - id: s1\n"                  // 11
    "    app: text\n"               // 12
    "    contact: Bo\n"             // 13
    "    nodes:\n"                  // 14
    "      - id: a\n"               // 15
    "        say: Hi\n"             // 16
    "        next: [b, c]\n"        // 17
    "      - id: b\n"               // 18
    "        from: player\n"        // 19
    "        say: Yes\n"            // 20
    "        next: end\n"           // 21
    "      - id: c\n"               // 22
    "        from: player\n"        // 23
    "        say: No\n"             // 24
    "        next: end\n"           // 25
    "  - id: s2\n"                  // 26
    "    app: news\n"               // 27
    "    title: Rain\n"             // 28
    "    text: It rains.\n"         // 29
    "    picture: pic\n"            // 30
    "  - id: s3\n"                  // 31
    "    app: mail\n"               // 32
    "    contact: Bank\n"           // 33
    "    subject: Hello\n"          // 34
    "    nodes:\n"                  // 35
    "      - id: m1\n"              // 36
    "        body: Pay?\n"          // 37
    "        options: [Yes, No]\n"  // 38
    "        next: [m2, m3]\n"      // 39
    "      - id: m2\n"              // 40
    "        from: player\n"        // 41
    "        body: Yes.\n"          // 42
    "        next: end\n"           // 43
    "      - id: m3\n"              // 44
    "        from: player\n"        // 45
    "        body: No.\n"           // 46
    "        next: end\n"           // 47
    "typing: {Bo: 120}\n";          // 48

// `text` with the first occurrence of `find` replaced; the test fails if it is not there.
inline std::string Edit(std::string text, const std::string& find, const std::string& replace) {
    size_t at = text.find(find);
    EXPECT_NE(at, std::string::npos) << "no '" << find << "' to edit";
    // EXPECT does not stop the function, and replace() throws when the position is npos, so a
    // missing text is returned unchanged.
    if (at != std::string::npos) text.replace(at, find.size(), replace);
    return text;
}

// Each pair is a bare profile name and its YAML text; the name "ann" becomes "profiles/ann.yaml",
// the path stored with the text.
inline content::SourceSet Sources(const std::vector<std::pair<std::string, std::string>>& profiles,
                                  const std::string& members = kMembers) {
    content::SourceSet set;
    set.members = {"members.yaml", members};
    set.hasMembers = true;
    set.membersPath = "members.yaml";
    for (const auto& [name, text] : profiles) set.profiles.push_back({"profiles/" + name + ".yaml", text});
    // The one picture that exists here is the one the sample profile's news item uses.
    set.pictures = {"pic"};
    set.picturesDir = "news_pic";
    return set;
}

inline std::vector<std::string> Messages(const content::Diagnostics& d) {
    std::vector<std::string> lines;
    // Lines come in the order of Sorted(), which expected lists must follow.
    for (const content::Diagnostic& item : d.Sorted()) lines.push_back(content::Diagnostics::Format(item));
    return lines;
}

}  // namespace content_test
