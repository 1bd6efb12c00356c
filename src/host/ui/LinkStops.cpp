/*
 * Keeps a child object over each link of the label that has a non-empty rectangle, with a Button
 * and an Accessible named by the link's words. Update compares the label's text and size with
 * those of the last build and replaces the whole set when either differs.
 */
#include "host/ui/LinkStops.h"

#include "host/Object.h"
#include "host/ui/Accessible.h"
#include "host/ui/Button.h"
#include "host/ui/Label.h"
#include "host/ui/RectTransform.h"
#include "host/ui/RichText.h"

namespace host {

void LinkStops::Update() {
    auto* label = GetComponent<Label>();
    if (!label) return;
    const Rect own0 = transform()->rect();
    const Vec2 size{own0.width, own0.height};
    if (label->text() == m_text && size == m_size) return;
    m_text = label->text(), m_size = size;
    // Counts down, so destroying a child leaves the indices still to visit unchanged.
    for (size_t i = gameObject()->childCount(); i-- > 0;)
        if (Object* old = gameObject()->GetChild(i); old->name() == "LinkStop") DestroyImmediate(old);
    const TextInfo& info = label->textInfo();
    const RichText rich = ParseRichText(label->text(), 10);
    const Rect own = transform()->rect();
    for (int i = 0; i < info.linkCount; ++i) {
        const Rect r = label->LinkRect(i);
        if (r.width <= 0 || r.height <= 0) continue;
        Object* stop = Object::Create("LinkStop", gameObject());
        RectTransform* rt = stop->transform();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        // Link rectangles are relative to the label's pivot, while a stop is placed from the
        // label's bottom-left corner: a link at x -150 in a label whose left edge is -200 gets 50.
        rt->SetAnchoredPosition({r.x - own.x, r.y - own.y});
        rt->SetSizeDelta({r.width, r.height});
        stop->AddComponent<LinkStop>();
        auto* a = stop->AddComponent<Accessible>();
        a->role = "Link";
        if (size_t(i) < rich.links.size())
            a->name = rich.plain.substr(rich.links[size_t(i)].byteStart,
                                        rich.links[size_t(i)].byteEnd - rich.links[size_t(i)].byteStart);
        stop->AddComponent<Button>();
    }
}

}  // namespace host
