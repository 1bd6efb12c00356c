#pragma once
#include "host/Component.h"
#include "host/Instance.h"
#include "host/Routine.h"

// Watches start-up until every app scene is loaded.
class CoreManager : public host::SingleInstance<CoreManager> {
public:
    bool ScenesReady() const { return m_scenesReady; }

protected:
    void Start() override;

private:
    host::Routine WatchScenes();
    bool m_scenesReady = false;
};
