#pragma once
#include <functional>
#include <string>

namespace host {

class Object;

// An object template: a named builder that makes a fresh copy under a parent. Layouts define
// them; game code instantiates them the way it would copy a template object.
struct Prefab {
    std::string name;
    std::function<Object*(Object* parent)> build;
    explicit operator bool() const { return bool(build); }
};

// A copy of the template under `parent` (a root when none).
Object* Instantiate(const Prefab& prefab, Object* parent = nullptr);

}  // namespace host
