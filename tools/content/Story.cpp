/*
 * Looks things up in a loaded Story and answers small questions about a profile. The finders share
 * one linear search and return pointers into the story's own vectors, so a result is valid only
 * while that vector is neither changed nor destroyed. Nothing here modifies the story.
 */
#include "Story.h"

#include <algorithm>

namespace content {

template <class T, class Key>
static const T* FindById(const std::vector<T>& items, std::string_view id, Key key) {
    // Duplicate ids are not detected here: the first item in file order wins.
    auto it = std::find_if(items.begin(), items.end(), [&](const T& item) { return key(item) == id; });
    return it == items.end() ? nullptr : &*it;
}

const Member* FindMember(const Story& story, std::string_view id) {
    return FindById(story.members, id, [](const Member& m) { return m.id.text; });
}

const Situation* FindSituation(const Profile& profile, std::string_view id) {
    return FindById(profile.situations, id, [](const Situation& s) { return s.id.text; });
}

const Node* FindNode(const Situation& situation, std::string_view id) {
    return FindById(situation.nodes, id, [](const Node& n) { return n.id.text; });
}

const Profile* FindProfile(const Story& story, std::string_view id) {
    const Profile* byName = FindById(story.profiles, id, [](const Profile& p) { return p.id; });
    if (byName) return byName;
    // The number is compared as plain decimal text, so "3" finds profile number 3 but "03" does
    // not. A profile whose id is itself "3" has already won above.
    return FindById(story.profiles, id, [](const Profile& p) { return std::to_string(p.number); });
}

const TypingSpeed* FindTypingSpeed(const Profile& profile, std::string_view contact) {
    return FindById(profile.typing, contact, [](const TypingSpeed& t) { return t.contact.text; });
}

std::vector<const Field*> TextContacts(const Profile& profile) {
    std::vector<const Field*> contacts;
    for (const Situation& s : profile.situations) {
        if (s.app != App::Text) continue;
        for (const Node& n : s.nodes) {
            if (n.contact.text.empty()) continue;
            // The same contact on a later node is dropped, so the kept Field carries the location
            // of the first mention.
            bool seen = std::any_of(contacts.begin(), contacts.end(),
                                    [&](const Field* c) { return c->text == n.contact.text; });
            if (!seen) contacts.push_back(&n.contact);
        }
    }
    return contacts;
}

int WordsPerMinute(const Profile& profile, std::string_view contact) {
    const TypingSpeed* speed = FindTypingSpeed(profile, contact);
    return speed ? speed->wordsPerMinute : kDefaultWordsPerMinute;
}

bool UsesMemory(const Profile& profile) {
    for (const Situation& s : profile.situations) {
        if (!s.when.Empty()) return true;
        for (const Node& n : s.nodes)
            if (!n.effects.empty() || !n.alternatives.empty()) return true;
    }
    return false;
}

const char* AppName(App app) {
    switch (app) {
        case App::Text:
            return "Text";
        case App::Mail:
            return "Mail";
        case App::News:
            return "News";
    }
    // Reached only by a value outside the enumerators.
    return "Text";
}

}  // namespace content
