#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>

namespace host {

class Component;
struct RoutineState;

// A routine is a C++20 coroutine owned by a component:
//     Routine ShowText() { co_await NextFrame(); co_await Seconds(0.5f); co_await EndOfFrame(); }
// It starts eagerly: StartRoutine runs its first step before returning. It ends when it returns,
// when it is stopped, when its owner's object is deactivated, or when its owner is destroyed.
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(o.m_handle) { o.m_handle = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine frame over to the scheduler.
    Handle Release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

    // `co_await Child()` inside a routine runs the child under the same owner and goes on when it
    // has finished.
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    Handle m_handle;
};

// What StartRoutine returns: a weak name for a running routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : m_state(std::move(s)) {}
    bool IsRunning() const;
    std::shared_ptr<RoutineState> State() const { return m_state.lock(); }
    explicit operator bool() const { return IsRunning(); }

    // `co_await handle` waits until that routine has finished.
    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle waiter);
    void await_resume() const noexcept {}

private:
    std::weak_ptr<RoutineState> m_state;
};

// Awaitables. Each wait is a deadline or a condition checked once per frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Seconds of scaled game time.
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Seconds of real time, unaffected by the time scale.
struct SecondsRealtime {
    float seconds;
    explicit SecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes after every Update and routine of this frame ran, before the frame is drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// GCC 12 destroys a lambda temporary written inside a co_await expression twice. A lambda that
// owns something (a shared_ptr, a string) must therefore be named before the co_await:
//     auto done = [read] { return read->isDone; };
//     co_await host::WaitUntil(done);
// Lambdas that capture only references, pointers or `this` are safe inline.
template <class F>
constexpr void CheckAwaitedCallable() {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::decay_t<F>>,
                  "name this lambda before co_await: GCC 12 destroys it twice inside the expression");
}

// Resumes at the first frame, after this one, in which the condition holds.
struct WaitUntil {
    std::function<bool()> condition;
    // Copying a WaitUntil picks this and fails to compile (it is not callable), so nothing hides.
    template <class F>
    // NOLINTNEXTLINE(bugprone-forwarding-reference-overload)
    explicit WaitUntil(F&& c) : condition(std::forward<F>(c)) {
        CheckAwaitedCallable<F>();
    }
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    std::function<bool()> condition;
    template <class F>
    // NOLINTNEXTLINE(bugprone-forwarding-reference-overload): as WaitUntil's.
    explicit WaitWhile(F&& c) : condition(std::forward<F>(c)) {
        CheckAwaitedCallable<F>();
    }
    bool await_ready() const { return !condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace host
