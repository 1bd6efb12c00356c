/*
 * Puts a label with two links on a canvas, together with LinkStops and a click handler, and drives
 * it by keyboard alone. The focus targets and their spoken descriptions are read after one frame;
 * Tab and Return then have to end in the handler, which records the id of the link it was clicked
 * on. Changing the label's text and running another frame has to clear the stops.
 */
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "host/input/EventSystem.h"
#include "host/input/Input.h"
#include "host/input/KeyboardFocus.h"
#include "host/ui/Accessible.h"
#include "host/ui/Label.h"
#include "host/ui/LinkStops.h"

using namespace host;
using ui_test::MakeBox;
using ui_test::MakeCanvas;

namespace {

class LinkStopsTest : public ui_test::UiTest {};

// What a message's label does with a tap: opens the link under it.
class OpensLinks : public Component, public IPointerClickHandler {
public:
    // Borrowed from the test, which sets it straight after adding the component; OnPointerClick
    // writes through it without a null check.
    std::vector<std::string>* opened = nullptr;
    void OnPointerClick(PointerEventData& e) override {
        const int i = GetComponent<Label>()->FindIntersectingLink(e.position);
        // FindIntersectingLink gives -1 when no link is under the point, so the sign is tested
        // before the cast to size_t.
        if (i >= 0) opened->push_back(GetComponent<Label>()->textInfo().linkInfo[size_t(i)].GetLinkID());
    }
};

// Links inside a message are in the Tab order, named by their words, and Enter opens them.
TEST_F(LinkStopsTest, LinksInsideATextAreReachedByTabAndOpenedByEnter) {
    Object* canvas = MakeCanvas();
    Object* text = MakeBox("Message", canvas, {0, 0}, {800, 300});
    auto* label = text->AddComponent<Label>();
    label->SetFontSize(44);
    label->SetEnableWordWrapping(true);
    label->SetText("See <link=https://a.example>the form</link> or <link=mailto:b@example.org>write</link>.");
    std::vector<std::string> opened;
    text->AddComponent<OpensLinks>()->opened = &opened;
    text->AddComponent<LinkStops>();
    host.runner.Frame();

    std::vector<std::string> said;
    for (const KeyboardFocus::Target& t : KeyboardFocus::Targets())
        said.push_back(Accessible::Describe(t.button->gameObject()));
    EXPECT_EQ(said, (std::vector<std::string>{"the form. Link.", "write. Link."}));

    Input::PressKey(KeyCode::Tab);
    Input::PressKey(KeyCode::Tab);
    Input::PressKey(KeyCode::Return);
    host.runner.Frame();
    // The first Tab lands on "the form" and the second on "write", so Return opens link 1 and its
    // id is the single entry.
    EXPECT_EQ(opened, std::vector<std::string>{"mailto:b@example.org"});

    // New words, new stops.
    label->SetText("Nothing to open.");
    host.runner.Frame();
    EXPECT_TRUE(KeyboardFocus::Targets().empty());
}

}  // namespace
