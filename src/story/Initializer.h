#pragma once
#include <vector>

#include "host/Component.h"
#include "host/Instance.h"
#include "host/Ref.h"

// Starts the engine components in a fixed order once the working database is in place.
class Initializer : public host::SingleInstance<Initializer> {
public:
    // Configured in the play scene. For each entry the Initializable on the same object is
    // started. Profile and StateLoadingModule must come before ClusterModule. Left empty, Init
    // uses exactly that order from the published instances.
    std::vector<host::Ref<host::Component>> initializable;

    void Init();
};
