#pragma once
#include "host/Component.h"
#include "host/Object.h"
#include "host/World.h"

namespace host {

// A camera marker. The main camera is the first active one tagged main.
class Camera : public Component {
public:
    bool isMain = false;

    static Camera* main() {
        for (Object* root : World::Get().Roots())
            for (Camera* c : root->GetComponentsInChildren<Camera>())
                if (c->isMain) return c;
        return nullptr;
    }
    static std::vector<Camera*> All() {
        std::vector<Camera*> out;
        for (Object* root : World::Get().Roots())
            for (Camera* c : root->GetComponentsInChildren<Camera>(true)) out.push_back(c);
        return out;
    }
};

}  // namespace host
