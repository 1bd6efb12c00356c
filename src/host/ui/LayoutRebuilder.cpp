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

// Each member's kind is found once, when it registers, not cast again every pass.
struct Member {
    Ref<Component> ref;
    LayoutController* layout = nullptr;
    ScrollRect* scroll = nullptr;
};

struct Registry {
    std::vector<Member> members;
    // Lives inside the frame loop's hook; when a world reset drops the hook, this expires.
    std::weak_ptr<char> installed;
    // The world's version after the last whole pass, and whether that pass changed nothing. A
    // pass over unchanged inputs changes nothing again, so it is skipped until something changes.
    uint64_t settledVersion = 0;
    bool settled = false;
    bool dirty = true;  // a member came or went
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
    std::erase_if(members, [](const Member& m) { return !m.ref; });
    struct Entry {
        LayoutController* l;
        int depth, order;
        bool self;
    };
    std::vector<Entry> entries;
    std::vector<Ref<ScrollRect>> scrolls;
    int order = 0;
    for (const Member& m : members) {
        Component* c = m.ref.Get();
        if (!c->isActiveAndEnabled()) continue;
        if (scope && c->gameObject() != scope && !c->gameObject()->IsChildOf(scope)) continue;
        if (m.scroll)
            scrolls.emplace_back(m.scroll);
        else if (m.layout)
            entries.push_back({m.layout, Depth(c->gameObject()), order++, m.layout->controlsSelf()});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.self > b.self;
    });
    // A controller may destroy or switch off another while the pass runs.
    std::vector<Ref<LayoutController>> live;
    live.reserve(entries.size());
    for (auto& e : entries) live.emplace_back(e.l);
    for (auto& ref : live)
        if (LayoutController* l = ref.Get(); l && l->isActiveAndEnabled())
            World::Guard("layout", [l] { l->SetLayoutHorizontal(); });
    for (auto& ref : live)
        if (LayoutController* l = ref.Get(); l && l->isActiveAndEnabled())
            World::Guard("layout", [l] { l->SetLayoutVertical(); });
    for (auto& ref : scrolls)
        if (ScrollRect* s = ref.Get(); s && s->isActiveAndEnabled())
            World::Guard("scroll view", [s, scrollDelta] { s->LateTick(scrollDelta); });
}

// True when a whole pass would change nothing: no change since a pass that itself changed
// nothing, and every scroll view at rest (a moving or held one advances with time).
bool Settled() {
    Registry& r = R();
    if (r.dirty || !r.settled || World::Get().version() != r.settledVersion) return false;
    for (const Member& m : r.members)
        if (ScrollRect* s = m.scroll; s && m.ref && s->isActiveAndEnabled() && !s->atRest()) return false;
    return true;
}

void RunWhole(float scrollDelta) {
    if (Settled()) return;
    Registry& r = R();
    r.dirty = false;
    const uint64_t before = World::Get().version();
    Run(nullptr, scrollDelta);
    r.settledVersion = World::Get().version();
    r.settled = r.settledVersion == before && !r.dirty;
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
    if (std::find_if(m.begin(), m.end(), [c](const Member& e) { return e.ref == c; }) != m.end()) return;
    m.push_back({Ref<Component>(c), dynamic_cast<LayoutController*>(c), dynamic_cast<ScrollRect*>(c)});
    R().dirty = true;
}

void LayoutRebuilder::Unregister(Component* c) {
    std::erase_if(R().members, [c](const Member& e) { return !e.ref || e.ref == c; });
    R().dirty = true;
}

void LayoutRebuilder::EnsureInstalled() {
    if (!R().installed.expired()) return;
    auto token = std::make_shared<char>(0);
    R().installed = token;
    // After Update, so sizes set in Update are laid out in the same frame; scroll inertia
    // advances here once per frame.
    R().settled = false;
    World::Get().beforeRoutines.push_back([token] { RunWhole(Time::unscaledDeltaTime); });
}

void LayoutRebuilder::RunPass() { RunWhole(0); }

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (root && root->gameObject()) Run(root->gameObject(), 0);
}

}  // namespace host
