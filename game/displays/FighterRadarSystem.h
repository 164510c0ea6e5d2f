#pragma once
// The radar display of the player's aircraft.
// Minimal counterpart for the hub's wiring; completed by the radar's own work later.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class SceneObject;
}

class FighterRadarSystem : public engine::Component {
    ENGINE_COMPONENT(FighterRadarSystem)

    // Raised when a unit's radar marker has been set up (unit, marker).
    engine::CallbackList<engine::SceneObject*, engine::SceneObject*> RadarUIItemAnimationEvent;

    virtual void ShowUIMapOnScreen(bool show) {}
    // Highlights the marker of the missile system's current attack target (none: no highlight).
    virtual void FadeScaleEvent(engine::SceneObject* attackTarget) {}
};
