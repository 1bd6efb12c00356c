#pragma once
#include <string>
#include <vector>

#include "host/Prefab.h"

namespace host {

// The resources folder: templates registered under folder paths ("/Resources/Notifications/…").
class Resources {
public:
    // Registers `prefab` at `folder` + "/" + prefab.name.
    static void Register(const std::string& folder, Prefab prefab);
    // Every template whose folder is `folder` or below it, in registration order.
    static std::vector<Prefab> LoadAll(const std::string& folder);
    static const Prefab* Load(const std::string& path);
    static void Clear();
};

}  // namespace host
