#pragma once
#include "database/ProfileEntity.h"
#include "host/Component.h"

// Carries the profile chosen on the start page into the play scene. The first one ever created
// wins; later copies destroy their own object.
class ProfileInfo : public host::Component {
public:
    static inline ProfileInfo* Instance = nullptr;

    const DataBank::ProfileEntity& ProfileEntity() const { return m_profileEntity; }
    void SetProfile(const DataBank::ProfileEntity& pe) { m_profileEntity = pe; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    DataBank::ProfileEntity m_profileEntity;
};
