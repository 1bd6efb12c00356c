#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/Component.h"
#include "host/Ref.h"

namespace host {

class RectTransform;

// A node of the scene tree: a name, an own active flag, ordered children (sibling order is draw
// order), components and one RectTransform. Objects without a parent are roots of the world.
class Object : public Tracked {
public:
    // Creates an active object under `parent`, or a root of the scene being built when none.
    static Object* Create(std::string name, Object* parent = nullptr);
    ~Object() override;

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    RectTransform* transform() const { return m_transform.get(); }

    // Parents. Re-parenting keeps local values unless `worldPositionStays`.
    Object* parent() const { return m_parent; }
    void SetParent(Object* parent, bool worldPositionStays = false);
    bool IsChildOf(const Object* ancestor) const;

    size_t childCount() const { return m_children.size(); }
    Object* GetChild(size_t index) const { return m_children.at(index).get(); }
    std::vector<Object*> Children() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // A direct child by name, or a descendant by a "a/b/c" path; nullptr when missing.
    Object* FindChild(std::string_view name) const;
    Object* Find(std::string_view path) const;
    // The first descendant (depth first) with this name.
    Object* FindDeep(std::string_view name) const;
    std::string Path() const;

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, RectTransform>) {
            return m_transform.get();
        } else {
            for (auto& c : m_components)
                if (!c->m_destroyed)
                    if (auto* t = dynamic_cast<T*>(c.get())) return t;
            return nullptr;
        }
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (!c->m_destroyed)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }

    // Depth first, this object included.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : m_children)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->m_parent)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // The scene this object was built in ("" for objects made outside any scene builder).
    const std::string& scene() const;
    bool isDestroyed() const { return m_destroyPending; }
    bool keptAcrossLoads() const { return m_dontDestroyOnLoad; }

private:
    friend class World;
    friend class Component;
    friend void DontDestroyOnLoad(Object* object);
    explicit Object(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void ActivateComponents();    // this subtree became active in hierarchy
    void DeactivateComponents();  // this subtree stopped being active in hierarchy
    void DestroyComponents();     // OnDestroy for this subtree, children first
    // Ends one component: its routines and invokes, then OnDisable and OnDestroy. It stays attached.
    static void TearDown(Component* component);
    std::unique_ptr<Object> Detach();

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : m_children) child->CollectInChildren<T>(out, includeInactive);
    }

    std::string m_name;
    std::string m_scene;
    bool m_activeSelf = true;
    bool m_destroyPending = false;
    bool m_dontDestroyOnLoad = false;
    Object* m_parent = nullptr;
    std::vector<std::unique_ptr<Object>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    std::unique_ptr<RectTransform> m_transform;
};

template <class T>
T* Component::GetComponent() const {
    return m_object ? m_object->GetComponent<T>() : nullptr;
}

// Destruction: Destroy takes effect at the end of the frame, DestroyImmediate at once.
void Destroy(Object* object);
void Destroy(Component* component);
void DestroyImmediate(Object* object);
void DestroyImmediate(Component* component);
// Keeps a root object (and its subtree) alive across LoadScene.
void DontDestroyOnLoad(Object* object);

}  // namespace host
