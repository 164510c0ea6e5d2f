#pragma once
// The player's camera rig: outside and cockpit views, camera motion with
// throttle and brake, shake on contact.
// Minimal counterpart for the hub's wiring; completed by the camera system's own work later.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class FighterCameraSystem : public engine::Component {
    ENGINE_COMPONENT(FighterCameraSystem)

    // Raised when the view switches; true while the cockpit view is on.
    engine::CallbackList<bool> IsInCockpitViewEvent;

    virtual void ChangeViewInterface() {}
    virtual void CameraMoveUpdateInterface(float throttle, float brake) {}
    virtual void CollisionInterace() {}
};
