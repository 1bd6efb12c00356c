/*
 * Writes the source files of a small story to disk, from fixed text in which the lent amount is
 * the one part that varies. The files refer to each other by name, so an id changed in one of them
 * must change in the others.
 */
#include "SmallPack.h"

#include <filesystem>
#include <fstream>

namespace testing_support {

// Missing folders are made on the way and a file already there is overwritten, so a second call
// with another loan replaces the first story.
void WriteSmallStory(const std::string& dir, int loan) {
    namespace fs = std::filesystem;
    fs::create_directories(dir + "/profiles");
    fs::create_directories(dir + "/pictures");
    // The id amy is what the circle list in ann.yaml names.
    std::ofstream(dir + "/members.yaml") << "members:\n  - id: amy\n    name: Amy\n";
    std::ofstream(dir + "/pack.yaml")
        << "title: Small Hours\nauthor: A. Writer\nversion: 1.0\nlanguage: en\n";
    // The file name without its extension is what situation s2 gives as its picture. The picture
    // is one flat rectangle filling its 960 by 540 area.
    std::ofstream(dir + "/pictures/pic.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"540\">"
           "<rect width=\"960\" height=\"540\" fill=\"#3A6EA5\"/></svg>";
    // Situation s1 opens cluster c1 and offers two replies, b and c, both of which end it. The
    // minus sign stands in the text before the amount, so loan is passed as a positive number: the
    // default 500 gives a change of -500 against a bank of 100, which is 400 more than Ann has.
    std::ofstream(dir + "/profiles/ann.yaml") << "number: 1\n"
                                                 "name: Ann Pike\n"
                                                 "color: Red\n"
                                                 "bank: 100\n"
                                                 "circle: [amy]\n"
                                                 "goal: Keep the lights on.\n"
                                                 "clusters:\n"
                                                 "  - id: c1\n"
                                                 "    opening: s1\n"
                                                 "    situations: [s2]\n"
                                                 "situations:\n"
                                                 "  - id: s1\n"
                                                 "    app: text\n"
                                                 "    contact: Bo\n"
                                                 "    nodes:\n"
                                                 "      - id: a\n"
                                                 "        say: Can you lend me some money?\n"
                                                 "        next: [b, c]\n"
                                                 "      - id: b\n"
                                                 "        from: player\n"
                                                 "        say: Yes, here it is.\n"
                                                 "        bank: {change: -"
                                              << loan
                                              << ", summary: Lent to Bo}\n"
                                                 "        next: end\n"
                                                 "      - id: c\n"
                                                 "        from: player\n"
                                                 "        say: Sorry, I cannot.\n"
                                                 "        next: end\n"
                                                 "  - id: s2\n"
                                                 "    app: news\n"
                                                 "    title: Rain on Dock Road\n"
                                                 "    text: It rains.\n"
                                                 "    picture: pic\n"
                                                 "typing: {Bo: 120}\n";
}

}  // namespace testing_support
