/*
 * Answers which platform the game runs on from a compile-time choice that a forced value can
 * override, both run-time values being atomics.
 */
#include "game/core/AppPlatform.h"

#include <atomic>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace AppPlatform {
namespace {

constexpr Kind BuiltFor() {
#if defined(__ANDROID__)
    return Kind::Android;
#elif defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
    // Apple's header defines TARGET_OS_IPHONE as 0 on a Mac, so its value is tested too and a Mac
    // build falls through to Desktop.
    return Kind::IOS;
#elif defined(__EMSCRIPTEN__)
    return Kind::Web;
#else
    return Kind::Desktop;
#endif
}

// -1: not forced; otherwise the forced Kind.
std::atomic<int> g_Forced{-1};
std::atomic<bool> g_WebTouchDevice{false};

} // namespace

Kind Current() {
    // Loaded once, so the test and the cast see the same value even if another thread calls
    // ClearForced in between.
    int forced = g_Forced.load(std::memory_order_relaxed);
    return forced < 0 ? BuiltFor() : static_cast<Kind>(forced);
}

bool IsMobilePlatform() {
    Kind k = Current();
    return k == Kind::Android || k == Kind::IOS || (k == Kind::Web && IsWebTouchDevice());
}

void SetWebTouchDevice(bool touchDevice) { g_WebTouchDevice.store(touchDevice, std::memory_order_relaxed); }
bool IsWebTouchDevice() { return g_WebTouchDevice.load(std::memory_order_relaxed); }

void Force(Kind kind) { g_Forced.store(static_cast<int>(kind), std::memory_order_relaxed); }
void ClearForced() { g_Forced.store(-1, std::memory_order_relaxed); }

} // namespace AppPlatform
