#include "story/AppCallbackEvent.h"

#include <stdexcept>

void AppCallbackEvent::EventData::AddEventData(const Listener& listener, std::any data) {
    ListenerKey key{listener.target, listener.operation};
    if (hashMap.count(key))
        throw std::invalid_argument("An argument is already recorded for listener " + listener.operation);
    hashMap.emplace(std::move(key), std::move(data));
}

void AppCallbackEvent::AddListener(Listener listener, std::any arg) {
    Listener registered = listener;
    m_listeners.push_back(std::move(registered));
    m_args.AddEventData(listener, std::move(arg));
}

void AppCallbackEvent::Invoke(const EventData& data) const {
    // A listener may add listeners to this very event; they run from the next invocation on.
    const std::vector<Listener> snapshot = m_listeners;
    for (const Listener& listener : snapshot)
        if (listener.call) listener.call(data);
}
