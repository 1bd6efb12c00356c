#include "story/Initializer.h"

#include <string>

#include "host/Instance.h"
#include "host/Log.h"
#include "host/Object.h"
#include "story/ClusterModule.h"
#include "story/Initializable.h"
#include "story/Profile.h"
#include "story/StateLoadingModule.h"

namespace {

// The order the scheduler needs: it reads the profile's clusters and the saved progress.
std::vector<host::Ref<host::Component>> DefaultOrder() {
    return {host::Ref<host::Component>(host::Find<Profile>()),
            host::Ref<host::Component>(host::Find<StateLoadingModule>()),
            host::Ref<host::Component>(host::Find<ClusterModule>())};
}

// The entry itself when it is initialisable, otherwise the first initialisable on its object.
// Taking the entry first matters when several modules share one object.
Initializable* Resolve(host::Component* entry) {
    if (auto* own = dynamic_cast<Initializable*>(entry)) return own;
    host::Object* object = entry->gameObject();
    return object ? object->GetComponent<Initializable>() : nullptr;
}

}  // namespace

void Initializer::Init() {
    const std::vector<host::Ref<host::Component>> entries =
        initializable.empty() ? DefaultOrder() : initializable;
    for (size_t i = 0; i < entries.size(); ++i) {
        host::Component* entry = entries[i].Get();
        if (!entry) {
            host::Log::Error("initializable[" + std::to_string(i) + "]Not found");
            continue;
        }
        Initializable* target = Resolve(entry);
        if (!target) {
            host::Log::Error("initializable[" + std::to_string(i) + "] Init Script Not found");
            continue;
        }
        // A failure inside Init is not caught: the remaining entries depend on this one.
        target->Init();
    }
}
