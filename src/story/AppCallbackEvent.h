#pragma once
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/Log.h"
#include "host/Ref.h"

// The event of one callback. Each listener carries its own argument, kept in the event's
// EventData under the listener's key, so several listeners on one event never share one.
class AppCallbackEvent {
public:
    class EventData;

    // What a listener runs. Copies share one closure: the loader hands the same few listeners to
    // every callback of a situation, and each invocation walks a copy of the list.
    class Call {
    public:
        Call() = default;
        template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Call>>>
        Call(F&& fn)
            : m_fn(std::make_shared<const std::function<void(const EventData&)>>(std::forward<F>(fn))) {}
        explicit operator bool() const { return m_fn && *m_fn; }
        void operator()(const EventData& data) const { (*m_fn)(data); }

    private:
        std::shared_ptr<const std::function<void(const EventData&)>> m_fn;
    };

    // A listener is a target plus an operation name; two listeners are the same key only when
    // both match. `call` is what runs; it is not part of the key.
    struct Listener {
        const void* target = nullptr;
        std::string operation;
        Call call;

        bool SameKey(const Listener& other) const {
            return target == other.target && operation == other.operation;
        }
    };
    using ListenerKey = std::pair<const void*, std::string>;

    // The per-listener arguments of one event.
    class EventData {
    public:
        // Throws std::invalid_argument when the listener already has an argument; the earlier
        // argument stays.
        void AddEventData(const Listener& listener, std::any data);

        // The argument recorded for that listener as a T; none when nothing is recorded;
        // std::bad_any_cast when the recorded object is not a T.
        template <class T>
        std::optional<T> GetEventData(const void* target, const std::string& operation) const {
            auto it = hashMap.find(ListenerKey{target, operation});
            if (it == hashMap.end()) return std::nullopt;
            return std::any_cast<T>(it->second);
        }
        template <class T>
        std::optional<T> GetEventData(const Listener& listener) const {
            return GetEventData<T>(listener.target, listener.operation);
        }

        std::map<ListenerKey, std::any> hashMap;
    };

    AppCallbackEvent() = default;
    AppCallbackEvent(const AppCallbackEvent&) = delete;
    AppCallbackEvent& operator=(const AppCallbackEvent&) = delete;

    // Registers the listener first, then records its argument. For a listener already present the
    // registration still happens (it will run twice) and the recording throws
    // std::invalid_argument, keeping the earlier argument.
    void AddListener(Listener listener, std::any arg);

    const EventData& Args() const { return m_args; }
    const std::vector<Listener>& Listeners() const { return m_listeners; }

    // Calls every registered listener once, in registration order, each with `data`. A listener
    // that throws stops the ones after it; nothing already done is undone.
    void Invoke(const EventData& data) const;
    void Invoke() const { Invoke(m_args); }

    // A listener calling target->fn. Game objects are held weakly: once the target is destroyed
    // the call is skipped with an error line instead of reaching freed memory.
    template <class T>
    static Listener Make(T* target, const std::string& operation, void (T::*fn)(const EventData&)) {
        Listener listener;
        listener.target = target;
        listener.operation = operation;
        if constexpr (std::is_base_of_v<host::Tracked, T>) {
            listener.call = [ref = host::Ref<T>(target), fn, operation](const EventData& data) {
                T* t = ref.Get();
                if (!t) {
                    host::Log::Error("Listener target is gone: " + operation);
                    return;
                }
                (t->*fn)(data);
            };
        } else {
            listener.call = [target, fn](const EventData& data) { (target->*fn)(data); };
        }
        return listener;
    }

private:
    std::vector<Listener> m_listeners;
    EventData m_args;
};

using EventData = AppCallbackEvent::EventData;
