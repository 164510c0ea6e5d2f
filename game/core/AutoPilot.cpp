/*
 * Holds two makers, the installed one that CreateFor calls and a default that waits until
 * InstallDefault copies it across.
 */
#include "game/core/AutoPilot.h"

#include <utility>

namespace AutoPilot {
namespace {
// A function-local static is built on first use, so Install works even during static
// initialisation.
Maker& Current() {
    static Maker maker;
    return maker;
}
Maker& Default() {
    static Maker maker;
    return maker;
}
} // namespace

void Install(Maker maker) { Current() = std::move(maker); }
void Uninstall() { Current() = nullptr; }
bool IsInstalled() { return static_cast<bool>(Current()); }

void SetDefault(Maker maker) { Default() = std::move(maker); }
bool HasDefault() { return static_cast<bool>(Default()); }
bool InstallDefault() {
    if (!Default()) return false;
    // A copy, so the default survives Uninstall and can be installed again.
    Current() = Default();
    return true;
}

engine::Component* CreateFor(engine::SceneObject& aircraft) {
    Maker& maker = Current();
    return maker ? maker(aircraft) : nullptr;
}

} // namespace AutoPilot
