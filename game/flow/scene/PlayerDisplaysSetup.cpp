/*
 * Sets up the displays for one aircraft in a single pass when the component awakes. Three switches
 * choose the missile aim display, the radar with the map, and the head-up display; touch controls
 * are set up without a switch.
 */
#include "game/flow/scene/PlayerDisplaysSetup.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/aircraft/controls/TouchControlsBuilder.h"
#include "game/aircraft/hud/HUDBuilder.h"
#include "game/displays/radar/RadarBuilder.h"
#include "game/displays/satellite/SatelliteMapBuilder.h"
#include "game/weapons/FighterMissileSystem.h"
#include "game/weapons/hud/MissileAimHUD.h"

void PlayerDisplaysSetup::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "aircraft", aircraft);
    Field(v, "missileAimDisplay", missileAimDisplay);
    Field(v, "radarAndMap", radarAndMap);
    Field(v, "headUpDisplay", headUpDisplay);
}

void PlayerDisplaysSetup::Awake() {
    // Everything below is built around the aircraft, so without a live one nothing is set up,
    // touch controls included.
    if (!engine::Alive(aircraft)) {
        engine::Log::Error("PlayerDisplaysSetup on {0}: no aircraft is set", GetObject()->Name());
        return;
    }
    engine::Scene& scene = *GetObject()->GetScene();
    if (missileAimDisplay) {
        // The aim display needs the missile system itself. If the aircraft has none, the error is
        // logged and the other displays are still set up.
        if (auto* missiles = aircraft->GetComponent<FighterMissileSystem>())
            BuildMissileAimHUD(scene, engine::Engine::Current()->Scenes().TemplateScene(), *missiles);
        else
            engine::Log::Error("PlayerDisplaysSetup: {0} has no missile system", aircraft->Name());
    }
    if (radarAndMap) {
        // One switch covers both, so the radar and the satellite map come together.
        radar::ConfigureRadar(scene, aircraft);
        satellite::ConfigureSatelliteMap(scene, aircraft);
    }
    if (headUpDisplay) hud::ConfigureHUD(scene, aircraft);
    // Every mission can be flown by touch (phones and tablets always are);
    // the controls stay hidden unless the aircraft chooses touch play.
    touch_controls::ConfigureTouchControls(scene, aircraft);
}
