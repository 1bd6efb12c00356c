#include <gtest/gtest.h>

#include "Catalogue.h"
#include "StorySources.h"

namespace {

using content::Catalogue;
using content::PoEntry;

PoEntry Entry(std::string context, std::string source, std::string translation = "") {
    PoEntry e;
    e.context = std::move(context);
    e.source = std::move(source);
    e.translation = std::move(translation);
    return e;
}

Catalogue Read(const std::string& text, content::Diagnostics& d) {
    return content::ReadPo(text, "es/p.po", d);
}

// What a translator's tool would write back must read as it was written, whatever the text holds.
TEST(Catalogue, WhatIsWrittenReadsBackTheSame) {
    Catalogue c;
    c.language = "es";
    c.entries = {Entry("p.s.a.say.1", "Hi \"you\" \\ there", "Hola “tú” \\ allá"),
                 Entry("p.s.m.body.3", "Thanks.\nDalia", "Gracias.\nDalia"),
                 Entry("p.s.t.title", "Rain", "")};
    c.entries[0].note = "Text message, Bo to Ann (s)";
    c.entries[0].reference = "profiles/p.yaml:16";
    c.entries[0].translatorComment = "checked twice";
    c.entries[1].fuzzy = true;
    c.entries[1].previousSource = "Thank you.\nDalia";
    PoEntry gone = Entry("p.s.old.say.1", "Bye", "Adiós");
    gone.obsolete = true;
    c.entries.push_back(gone);

    const std::string text = content::WritePo(c);
    EXPECT_NE(text.find("\"Language: es\\n\""), std::string::npos);
    EXPECT_NE(text.find("\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\""), std::string::npos);
    EXPECT_NE(text.find("#~ msgctxt \"p.s.old.say.1\""), std::string::npos);
    content::Diagnostics d;
    Catalogue back = Read(text, d);
    EXPECT_TRUE(d.All().empty()) << testing::PrintToString(content_test::Messages(d));
    EXPECT_EQ(back.language, "es");
    ASSERT_EQ(back.entries.size(), c.entries.size());
    for (size_t i = 0; i < c.entries.size(); ++i) {
        SCOPED_TRACE(c.entries[i].context);
        const PoEntry &a = c.entries[i], &b = back.entries[i];
        EXPECT_EQ(b.context, a.context);
        EXPECT_EQ(b.source, a.source);
        EXPECT_EQ(b.translation, a.translation);
        EXPECT_EQ(b.note, a.note);
        EXPECT_EQ(b.reference, a.reference);
        EXPECT_EQ(b.translatorComment, a.translatorComment);
        EXPECT_EQ(b.fuzzy, a.fuzzy);
        EXPECT_EQ(b.previousSource, a.previousSource);
        EXPECT_EQ(b.obsolete, a.obsolete);
    }
    EXPECT_EQ(content::WritePo(back), text);  // and the same bytes again
    EXPECT_GT(back.entries[1].line, back.entries[0].line);
}

TEST(Catalogue, ALineItCannotReadIsReportedWhereItIs) {
    content::Diagnostics d;
    Read("msgid \"\"\nmsgstr \"Language: es\\n\"\n\nmsgctxt \"a\"\nmsgid \"x\"\nmsgstr \"y\n", d);
    EXPECT_EQ(content_test::Messages(d),
              std::vector<std::string>{"es/p.po:6:1: error: cannot read this line of the catalogue"});
}

// The export of a changed story keeps the translators' work, as msgmerge does.
TEST(Catalogue, MergingKeepsTranslationsMarksChangedOnesFuzzyAndKeepsLostOnesObsolete) {
    Catalogue old;
    old.entries = {Entry("same", "Hi", "Hola"), Entry("changed", "Pay $90", "Paga $90"),
                   Entry("gone", "Bye", "Adiós"), Entry("gone_empty", "Hm", "")};
    old.entries[0].translatorComment = "mine";
    Catalogue fresh;
    fresh.language = "es";
    fresh.entries = {Entry("new", "Yes"), Entry("same", "Hi"), Entry("changed", "Pay $95")};

    Catalogue merged = content::Merge(fresh, old);
    ASSERT_EQ(merged.entries.size(), 4u);
    EXPECT_EQ(merged.entries[0].translation, "");
    EXPECT_FALSE(merged.entries[0].fuzzy);
    EXPECT_EQ(merged.entries[1].translation, "Hola");
    EXPECT_EQ(merged.entries[1].translatorComment, "mine");
    EXPECT_FALSE(merged.entries[1].fuzzy);
    EXPECT_EQ(merged.entries[2].translation, "Paga $90");
    EXPECT_TRUE(merged.entries[2].fuzzy);
    EXPECT_EQ(merged.entries[2].previousSource, "Pay $90");
    EXPECT_EQ(merged.entries[3].context, "gone");
    EXPECT_TRUE(merged.entries[3].obsolete);

    // Changed twice before anyone looked: the old source stays the one it was translated from.
    fresh.entries[2].source = "Pay $99";
    Catalogue again = content::Merge(fresh, merged);
    EXPECT_EQ(again.entries[2].previousSource, "Pay $90");
    // The line comes back: the obsolete translation is used again.
    fresh.entries.push_back(Entry("gone", "Bye"));
    EXPECT_EQ(content::Merge(fresh, merged).entries[3].translation, "Adiós");
    EXPECT_FALSE(content::Merge(fresh, merged).entries[3].obsolete);
}

}  // namespace
