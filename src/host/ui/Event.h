#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace host {

// A list of callbacks, the way engine events work: listeners run in the order they were added.
// AddListener returns an id for RemoveListener; adding the same function twice calls it twice.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        m_listeners.push_back({++m_nextId, std::move(fn)});
        return m_nextId;
    }
    void RemoveListener(int id) {
        std::erase_if(m_listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }

    // Runs over a copy, so a listener may add or remove listeners while the event runs.
    void Invoke(Args... args) const {
        auto snapshot = m_listeners;
        for (auto& e : snapshot)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> m_listeners;
    int m_nextId = 0;
};

}  // namespace host
