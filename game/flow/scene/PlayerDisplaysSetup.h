#pragma once
// Puts the player's displays on a mission's aircraft when the scene opens:
// the missile aim display, the radar, the satellite map and the head-up
// display. These are built in code around the aircraft, so a scene file
// names the aircraft here instead of listing their many widgets. It must
// come after the main camera in the scene: the maps keep their layers out
// of the cameras that exist.

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

class PlayerDisplaysSetup : public engine::Component {
    ENGINE_COMPONENT(PlayerDisplaysSetup)
public:
    engine::SceneObject* aircraft = nullptr;
    bool missileAimDisplay = true;
    bool radarAndMap = true;
    bool headUpDisplay = true;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
};
