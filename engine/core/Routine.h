#pragma once
// Routines: C++20 coroutines owned by a component, for behaviour that waits.
//
//     Routine Blink() {
//         for (;;) { Toggle(); co_await WaitForSeconds(0.5f); }
//     }
//     StartRoutine(Blink());
//
// Waits: WaitForSeconds (game time, stops while paused), WaitForRealSeconds
// (real time), NextFrame (one frame).

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

enum class WaitKind { None, Frame, GameSeconds, RealSeconds };

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitUntil = 0.0;      // clock value at which the wait ends
        unsigned long long waitFrame = 0; // frame at which a frame wait ends

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_Handle(h) {}
    Routine(Routine&& o) noexcept : m_Handle(std::exchange(o.m_Handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_Handle = std::exchange(o.m_Handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(m_Handle); }
    Handle Release() { return std::exchange(m_Handle, {}); }

private:
    void Reset() {
        if (m_Handle) m_Handle.destroy();
        m_Handle = {};
    }
    Handle m_Handle;
};

// Shared by the awaitables: records the wait on the suspending routine.
namespace detail {
void SetWait(Routine::promise_type& p, WaitKind kind, double amount);
}

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise(), WaitKind::GameSeconds, seconds); }
    void await_resume() const noexcept {}
};

struct WaitForRealSeconds {
    float seconds;
    explicit WaitForRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise(), WaitKind::RealSeconds, seconds); }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SetWait(h.promise(), WaitKind::Frame, 0.0); }
    void await_resume() const noexcept {}
};

} // namespace engine
