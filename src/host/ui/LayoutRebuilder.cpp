#include "host/ui/LayoutRebuilder.h"

#include <algorithm>
#include <memory>

#include "host/Object.h"
#include "host/Ref.h"
#include "host/Time.h"
#include "host/World.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"

namespace host {

namespace {

struct Registry {
    std::vector<Ref<Component>> members;
    // Lives inside the frame loop's hook; when a world reset drops the hook, this expires.
    std::weak_ptr<char> installed;
};

Registry& R() {
    static Registry r;
    return r;
}

int Depth(const Object* o) {
    int d = 0;
    for (; o; o = o->parent()) ++d;
    return d;
}

void Run(const Object* scope, float scrollDelta) {
    auto& members = R().members;
    std::erase_if(members, [](const Ref<Component>& r) { return !r; });
    struct Entry {
        Ref<Component> c;
        int depth, order;
        bool self;
    };
    std::vector<Entry> entries;
    std::vector<Ref<ScrollRect>> scrolls;
    int order = 0;
    for (auto& ref : members) {
        Component* c = ref.Get();
        if (!c->isActiveAndEnabled()) continue;
        if (scope && c->gameObject() != scope && !c->gameObject()->IsChildOf(scope)) continue;
        if (auto* s = dynamic_cast<ScrollRect*>(c)) {
            scrolls.emplace_back(s);
        } else if (auto* l = dynamic_cast<LayoutController*>(c)) {
            entries.push_back({ref, Depth(c->gameObject()), order++, l->controlsSelf()});
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.self > b.self;
    });
    for (auto& e : entries)
        if (auto* l = dynamic_cast<LayoutController*>(e.c.Get()); l && l->isActiveAndEnabled())
            World::Guard("layout", [l] { l->SetLayoutHorizontal(); });
    for (auto& e : entries)
        if (auto* l = dynamic_cast<LayoutController*>(e.c.Get()); l && l->isActiveAndEnabled())
            World::Guard("layout", [l] { l->SetLayoutVertical(); });
    for (auto& ref : scrolls)
        if (ScrollRect* s = ref.Get(); s && s->isActiveAndEnabled())
            World::Guard("scroll view", [s, scrollDelta] { s->LateTick(scrollDelta); });
}

}  // namespace

void LayoutController::OnEnable() {
    LayoutRebuilder::Register(this);
    Invalidate();
}

void LayoutController::OnDisable() {
    LayoutRebuilder::Unregister(this);
    Invalidate();
}

void LayoutRebuilder::Register(Component* c) {
    EnsureInstalled();
    auto& m = R().members;
    if (std::find(m.begin(), m.end(), c) == m.end()) m.emplace_back(c);
}

void LayoutRebuilder::Unregister(Component* c) {
    std::erase_if(R().members, [c](const Ref<Component>& r) { return !r || r == c; });
}

void LayoutRebuilder::EnsureInstalled() {
    if (!R().installed.expired()) return;
    auto token = std::make_shared<char>(0);
    R().installed = token;
    // After Update, so sizes set in Update are laid out in the same frame; scroll inertia
    // advances here once per frame.
    World::Get().beforeRoutines.push_back([token] { Run(nullptr, Time::unscaledDeltaTime); });
}

void LayoutRebuilder::RunPass() { Run(nullptr, 0); }

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root && root->gameObject()) Run(root->gameObject(), 0);
}

}  // namespace host
