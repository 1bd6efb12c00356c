#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "host/Component.h"

namespace host {

// A component of which a scene holds one, reached through `T::Instance`. Awake publishes it (a
// later copy replaces an earlier one); OnDestroy clears it only while it is still this one, so a
// replaced copy going away leaves the newer one published. A class that needs more in Awake or
// OnDestroy calls these first.
template <class T, class Base = Component>
class SingleInstance : public Base {
public:
    static inline T* Instance = nullptr;

    // Publishes this one again (an editing view that brings its own back to the front).
    void Publish() { Instance = static_cast<T*>(this); }

protected:
    void Awake() override { Instance = static_cast<T*>(this); }
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};

// The readable name of a type, for messages.
template <class T>
std::string TypeName() {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
}

// The published instance where the caller cannot go on without it. Its absence is a fault in the
// scene: std::logic_error names the type, the frame guard logs it and the frame goes on.
template <class T>
T& Require() {
    if (!T::Instance) throw std::logic_error("No " + TypeName<T>() + " is published");
    return *T::Instance;
}

// The published instance, or null where the design has none at times (a scene not yet loaded, a
// test that builds only a part of the phone). The caller handles null.
template <class T>
T* Find() {
    return T::Instance;
}

}  // namespace host
