/*
 * Maintains the scene tree and runs component callbacks as it changes. A parent owns its children
 * and the World owns the roots; moving an object means taking that ownership out with Detach and
 * handing it to the new place. When SetActive or SetParent changes whether a subtree is active in
 * the hierarchy, a walk over it wakes and enables, or disables, its components. Callbacks may
 * alter the tree, so the walks go over snapshots of weak references, and flags on each component
 * keep a callback from running twice.
 */
#include "host/Object.h"

#include <algorithm>

#include "host/World.h"
#include "host/ui/RectTransform.h"

namespace host {

Object::Object(std::string name)
    : m_name(std::move(name)), m_transform(std::make_unique<RectTransform>(this)) {}

Object::~Object() = default;

Object* Object::Create(std::string name, Object* parent) {
    std::unique_ptr<Object> owned(new Object(std::move(name)));
    Object* raw = owned.get();
    if (parent) {
        raw->m_parent = parent;
        // A child takes its parent's scene; a root takes the one the World is building.
        raw->m_scene = parent->m_scene;
        parent->m_children.push_back(std::move(owned));
    } else {
        raw->m_scene = World::Get().buildingScene;
        World::Get().AddRoot(std::move(owned));
    }
    Invalidate();
    return raw;
}

const std::string& Object::scene() const { return m_scene; }

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->m_parent)
        if (!o->m_activeSelf) return false;
    return true;
}

bool Object::IsChildOf(const Object* ancestor) const {
    for (const Object* o = m_parent; o; o = o->m_parent)
        if (o == ancestor) return true;
    return false;
}

std::vector<Object*> Object::Children() const {
    std::vector<Object*> out;
    out.reserve(m_children.size());
    for (auto& c : m_children) out.push_back(c.get());
    return out;
}

int Object::GetSiblingIndex() const {
    if (!m_parent) {
        auto roots = World::Get().Roots();
        auto it = std::find(roots.begin(), roots.end(), this);
        return it == roots.end() ? -1 : int(it - roots.begin());
    }
    auto& sib = m_parent->m_children;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return int(i);
    return -1;
}

void Object::SetSiblingIndex(int index) {
    if (!m_parent) return;
    auto& sib = m_parent->m_children;
    int current = GetSiblingIndex();
    // Out-of-range indexes move to the nearest end: with four siblings, 99 becomes 3.
    index = std::clamp(index, 0, int(sib.size()) - 1);
    if (current < 0 || current == index) return;
    auto owned = std::move(sib[current]);
    // The index counts positions after the removal. Moving A to 2 in A, B, C, D leaves B, C, D,
    // then gives B, C, A, D.
    sib.erase(sib.begin() + current);
    sib.insert(sib.begin() + index, std::move(owned));
    Invalidate();
}

void Object::SetAsLastSibling() {
    if (m_parent) SetSiblingIndex(int(m_parent->m_children.size()) - 1);
}

Object* Object::FindChild(std::string_view name) const {
    for (auto& c : m_children)
        if (c->m_name == name) return c.get();
    return nullptr;
}

Object* Object::Find(std::string_view path) const {
    const Object* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        at = at->FindChild(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this object and counts as not found.
    return const_cast<Object*>(at == this ? nullptr : at);
}

Object* Object::FindDeep(std::string_view name) const {
    for (auto& c : m_children) {
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over a direct second child.
        if (c->m_name == name) return c.get();
        if (Object* found = c->FindDeep(name)) return found;
    }
    return nullptr;
}

std::string Object::Path() const { return m_parent ? m_parent->Path() + "/" + m_name : m_name; }

// Hands ownership to the caller: dropping the result destroys the object with its subtree. Null
// means it was not found where it should be listed.
std::unique_ptr<Object> Object::Detach() {
    if (!m_parent) return World::Get().TakeRoot(this);
    auto& sib = m_parent->m_children;
    for (size_t i = 0; i < sib.size(); ++i) {
        if (sib[i].get() == this) {
            auto owned = std::move(sib[i]);
            sib.erase(sib.begin() + std::ptrdiff_t(i));
            m_parent = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void Object::SetParent(Object* parent, bool worldPositionStays) {
    // Moving an object under itself or one of its descendants would make a cycle in which the
    // subtree owns itself, so such calls do nothing.
    if (parent == m_parent || parent == this || (parent && parent->IsChildOf(this))) return;
    // Activity and world position are taken before Detach, while the old ancestors still determine
    // them.
    bool wasActive = activeInHierarchy();
    Vec3 world = transform()->position();
    auto owned = Detach();
    if (!owned) return;
    if (parent) {
        m_parent = parent;
        parent->m_children.push_back(std::move(owned));
    } else {
        World::Get().AddRoot(std::move(owned));
    }
    if (worldPositionStays) transform()->SetPosition(world);
    bool nowActive = activeInHierarchy();
    // Callbacks run just when the move crosses between active and inactive; a move between two
    // active parents fires none.
    if (wasActive && !nowActive) DeactivateComponents();
    if (!wasActive && nowActive) ActivateComponents();
    Invalidate();
}

void Object::SetActive(bool active) {
    if (m_activeSelf == active) return;
    // Under an inactive parent the flag alone changes, and the callbacks wait until the ancestors
    // become active.
    bool parentActive = !m_parent || m_parent->activeInHierarchy();
    m_activeSelf = active;
    if (parentActive) {
        if (active)
            ActivateComponents();
        else
            DeactivateComponents();
    }
    Invalidate();
}

void Object::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // Owner and list entry are in place before Awake, so Awake can already use gameObject() and
    // find itself through GetComponent.
    c->m_object = this;
    m_components.push_back(std::move(component));
    if (activeInHierarchy()) {
        // Awake may destroy the component or this very object at once; look again after it.
        Ref<Component> alive(c);
        Ref<Object> self(this);
        c->m_awoken = true;
        World::Guard("Awake", [c] { c->Awake(); });
        if (!alive || !self) return;
        // Awake runs even for a disabled component, but OnEnable needs the flag. All conditions
        // are tested afterwards because Awake may have changed them.
        if (c->m_enabled && !c->m_destroyed && activeInHierarchy()) {
            c->m_enabledCalled = true;
            World::Guard("OnEnable", [c] { c->OnEnable(); });
        }
    }
    Invalidate();
}

// Awake for components that never woke, then OnEnable, parents before children. A callback may
// deactivate the subtree again, so the state is re-checked before each call.
void Object::ActivateComponents() {
    if (!activeInHierarchy() || m_destroyPending) return;
    const auto comps = Snapshot(m_components);
    // Two passes, so every component present on this object has had its Awake before the first
    // OnEnable here and can be relied on by its neighbours.
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (!c || c->m_destroyed || c->m_awoken || !activeInHierarchy()) continue;
        c->m_awoken = true;
        World::Guard("Awake", [c] { c->Awake(); });
    }
    for (auto& ref : comps) {
        Component* c = ref.Get();
        if (!c || c->m_destroyed || !c->m_enabled || c->m_enabledCalled || !activeInHierarchy()) continue;
        c->m_enabledCalled = true;
        World::Guard("OnEnable", [c] { c->OnEnable(); });
    }
    for (auto& ref : Snapshot(m_children))
        if (Object* k = ref.Get(); k && k->m_activeSelf) k->ActivateComponents();
}

void Object::DeactivateComponents() {
    // Children go first, the reverse of activation, so a parent's OnDisable runs after those below
    // it.
    for (auto& ref : Snapshot(m_children))
        if (Object* k = ref.Get()) k->DeactivateComponents();
    for (auto& ref : Snapshot(m_components)) {
        Component* c = ref.Get();
        if (!c) continue;
        // Routines end even for a disabled component. Pending invokes are left alone here;
        // TearDown cancels them.
        World::Get().StopAllOf(c);
        if (c->m_enabledCalled) {
            c->m_enabledCalled = false;
            World::Guard("OnDisable", [c] { c->OnDisable(); });
        }
    }
}

// Any OnDestroy may destroy a sibling, a child or an ancestor at once, so both walks go over weak
// references and this object is looked at again after its children.
void Object::DestroyComponents() {
    Ref<Object> self(this);
    for (auto& ref : Snapshot(m_children))
        if (Object* k = ref.Get()) k->DestroyComponents();
    if (!self) return;
    for (auto& ref : Snapshot(m_components))
        if (Component* c = ref.Get()) TearDown(c);
}

void Object::TearDown(Component* c) {
    // Makes a second teardown harmless, for instance when a callback destroys a component that the
    // outer walk reaches later.
    if (c->m_destroyed) return;
    World::Get().StopAllOf(c);
    World::Get().CancelInvokes(c);
    if (c->m_enabledCalled) {
        c->m_enabledCalled = false;
        Ref<Component> alive(c);
        World::Guard("OnDisable", [c] { c->OnDisable(); });
        if (!alive || c->m_destroyed) return;  // OnDisable destroyed it already
    }
    // Set before OnDestroy, so destroying the component again from inside it returns at once. A
    // component that never woke gets no OnDestroy.
    c->m_destroyed = true;
    if (c->m_awoken) World::Guard("OnDestroy", [c] { c->OnDestroy(); });
}

void Destroy(Object* object) {
    if (object) World::Get().QueueDestroy(object);
}
void Destroy(Component* component) {
    if (component) World::Get().QueueDestroy(component);
}
void DestroyImmediate(Object* object) {
    if (object) World::Get().DestroyNow(object);
}
void DestroyImmediate(Component* component) {
    if (component) World::Get().DestroyNow(component);
}
void DontDestroyOnLoad(Object* object) {
    if (!object) return;
    while (object->parent()) object = object->parent();
    // The mark goes on the topmost ancestor, so passing a grandchild keeps the entire tree it
    // belongs to.
    object->m_dontDestroyOnLoad = true;
}

}  // namespace host
