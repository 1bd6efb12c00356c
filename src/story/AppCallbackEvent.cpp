#include "story/AppCallbackEvent.h"

#include <stdexcept>

// NOLINTNEXTLINE(performance-unnecessary-value-param): `data` is moved into the map.
void AppCallbackEvent::EventData::AddEventData(const Listener& listener, std::any data) {
    // try_emplace leaves `data` alone when the key is taken.
    if (!hashMap.try_emplace(ListenerKey{listener.target, listener.operation}, std::move(data)).second)
        throw std::invalid_argument("An argument is already recorded for listener " + listener.operation);
}

void AppCallbackEvent::AddListener(Listener listener, std::any arg) {
    m_listeners.push_back(std::move(listener));
    m_args.AddEventData(m_listeners.back(), std::move(arg));
}

void AppCallbackEvent::Invoke(const EventData& data) const {
    // A listener may add listeners to this very event; they run from the next invocation on.
    const std::vector<Listener> snapshot = m_listeners;
    for (const Listener& listener : snapshot)
        if (listener.call) listener.call(data);
}
