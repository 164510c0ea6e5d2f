#pragma once
// The hand-off from the ad and app-service SDKs to the game. Platform SDKs
// may raise their events on threads of their own; nothing of the game may
// be touched there. Their events are posted here and run on the main thread
// at the start of the next frame, after a liveness check of the component
// they are for.

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace services_sdk {

class MainThread {
public:
    // Queues `work` for the main thread. Safe from any thread.
    static void Post(std::function<void()> work);
    // Runs everything queued so far, in order (the frame pump calls it).
    // Work posted while draining runs in the next drain.
    static void Drain();
    static size_t PendingCount();
    // Drops everything queued (tests, shutdown).
    static void Clear();
    // Whether the caller runs on the thread that drains the queue (the
    // thread that installed the pump).
    static bool IsMainThread();
};

// Makes sure the current engine pumps the services each frame: the house
// ad network's timers, the app services and the main-thread queue. Every
// services component calls it when it wakes; safe to call again.
void EnsurePump();

// A handler that may be called on any thread: it queues a call of
// `method` on `target` for the main thread and drops it if the target is
// gone by then. Arguments are copied into the queue. Made on the main
// thread, which it makes sure is pumped.
template <class C, class... A>
std::function<void(A...)> OnMainThread(C* target, void (C::*method)(A...)) {
    EnsurePump();
    return [target, method](A... args) {
        MainThread::Post([target, method, tuple = std::make_tuple(std::decay_t<A>(args)...)]() mutable {
            if (!engine::Alive(target)) return;
            std::apply([&](auto&... a) { (target->*method)(a...); }, tuple);
        });
    };
}

} // namespace services_sdk
