#include "story/ProfileInfo.h"

#include "host/Object.h"

void ProfileInfo::Awake() {
    // The one that came from the start page keeps the chosen record; a copy in the play scene goes.
    if (Instance && Instance != this) {
        // Gone from play at once; the object itself is freed at the end of the frame, because the
        // host is still attaching this component while Awake runs.
        gameObject()->SetActive(false);
        host::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void ProfileInfo::Start() {
    // Only roots can be kept across scene loads; a nested holder keeps its whole tree.
    host::Object* root = gameObject();
    while (root->parent()) root = root->parent();
    host::DontDestroyOnLoad(root);
}

void ProfileInfo::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
