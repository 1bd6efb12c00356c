#pragma once
#include <functional>
#include <string>

#include "host/Ref.h"
#include "host/Routine.h"

namespace host {

class Object;
class RectTransform;

// Behaviour attached to an object. Lifecycle, in order:
//   Awake     once, when created on an active object or when its object first becomes active
//   OnEnable  at each activation (object active in hierarchy and component enabled)
//   Start     once, before its first Update
//   Update    every frame while active and enabled
//   OnDisable at each deactivation
//   OnDestroy once, when destroyed
class Component : public Tracked {
public:
    Component() = default;
    ~Component() override = default;

    Object* gameObject() const { return m_object; }
    RectTransform* transform() const;
    const std::string& name() const;

    bool enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Routines belong to this component: deactivating its object or destroying it ends them.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Calls `fn` once after `seconds` of game time unless this component is destroyed first.
    void Invoke(std::function<void()> fn, float seconds);
    void CancelInvoke();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Object;
    friend class World;
    Object* m_object = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;  // OnEnable ran more recently than OnDisable
    bool m_destroyed = false;
};

}  // namespace host
