#pragma once
#include "host/Component.h"
#include "host/Routine.h"

// Watches start-up until every app scene is loaded.
class CoreManager : public host::Component {
public:
    static inline CoreManager* Instance = nullptr;
    bool ScenesReady() const { return m_scenesReady; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    host::Routine WatchScenes();
    bool m_scenesReady = false;
};
