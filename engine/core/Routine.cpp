#include "engine/core/Routine.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
    Log::Error("A routine stopped because of an unhandled exception");
}

namespace detail {
void SetWait(Routine::promise_type& p, WaitKind kind, double amount) {
    const TimeState& t = Time::State();
    p.waitKind = kind;
    // Every wait lasts at least until the next frame.
    p.waitFrame = t.frameCount + 1;
    if (kind == WaitKind::GameSeconds) p.waitUntil = t.gameTime + amount;
    else if (kind == WaitKind::RealSeconds) p.waitUntil = t.realTime + amount;
}
} // namespace detail

} // namespace engine
