#pragma once
#include <memory>
#include <vector>

namespace host {

// Anything a weak reference can point at: objects and components. Once it is gone, every
// Ref to it reads as null, the way a destroyed engine object compares equal to null.
class Tracked {
public:
    Tracked() : m_token(std::make_shared<char>(0)) {}
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
    virtual ~Tracked() = default;
    std::weak_ptr<char> Token() const { return m_token; }

private:
    std::shared_ptr<char> m_token;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : m_ptr(p) {
        if (p) m_token = static_cast<const Tracked*>(p)->Token();
    }
    T* Get() const { return m_token.expired() ? nullptr : m_ptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    std::weak_ptr<char> m_token;
    T* m_ptr = nullptr;
};

// Weak references to every element: walk these when a callback on the way may destroy elements.
template <class T>
std::vector<Ref<T>> Snapshot(const std::vector<std::unique_ptr<T>>& owned) {
    std::vector<Ref<T>> refs;
    refs.reserve(owned.size());
    for (auto& p : owned) refs.emplace_back(p.get());
    return refs;
}

}  // namespace host
