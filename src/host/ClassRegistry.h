#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace host {

// Class lookup by name: factories registered under a class name, per base type.
template <class Base>
class ClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<Base>()>;

    static void Register(const std::string& name, Factory factory) { Map()[name] = std::move(factory); }
    template <class T>
    static void Register(const std::string& name) {
        Register(name, [] { return std::make_unique<T>(); });
    }
    static bool Has(const std::string& name) { return Map().count(name) > 0; }
    // A new instance, or nullptr when no class of that name is known.
    static std::unique_ptr<Base> Create(const std::string& name) {
        auto it = Map().find(name);
        return it == Map().end() ? nullptr : it->second();
    }

private:
    static std::map<std::string, Factory>& Map() {
        static std::map<std::string, Factory> map;
        return map;
    }
};

}  // namespace host
