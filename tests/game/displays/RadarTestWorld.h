#pragma once
// Fixture for the radar: the weapons test world (physics, PoolManager,
// missile templates) with UI, animation and null audio, a 1280x720 screen,
// and a player aircraft at the origin facing +z whose radar is built by
// BuildRadar with a 6000 / 3000 / 1000 m ring set.

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/UIModule.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/displays/FighterRadarSystem.h"
#include "game/displays/RegisterDisplays.h"
#include "game/displays/radar/RadarBuilder.h"
#include "tests/game/weapons/WeaponsTestWorld.h"

namespace radar_test {

using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

class RadarTestWorld : public weapons_test::WeaponsTestWorld {
protected:
    static constexpr float DT = 0.02f;
    static constexpr float DETECT = 6000.0f;
    // mapItemSize = detect / 10 = 600: s = 60 + 600 / scale.
    static constexpr float MARKER = 660.0f;

    RadarTestWorld() {
        engine::RegisterUITypes();
        engine::RegisterAnimTypes();
        engine::RegisterAudioTypes();
        RegisterDisplayTypes();
        w.Engine().AddModule(engine::AudioModule::Create(true));
        engine::Screen::SetSize(1280, 720);
        engine::InstallUIModule();
        aircraft = w.Create("Player");
        aircraft->SetTag("Player");
        radar = aircraft->AddComponent<FighterRadarSystem>();
    }

    // Builds the radar's scene content and runs the first frame.
    void Build(bool showWhenGameStart = true) {
        radar::RadarBuildSettings s;
        s.detectRadius = DETECT;
        s.missileRadius = 3000.0f;
        s.gunRadius = 1000.0f;
        s.showWhenGameStart = showWhenGameStart;
        widgets = radar::BuildRadar(w.Scene(), *radar, s);
        w.Step(1, DT);
    }

    SceneObject* Unit(const std::string& name, const std::string& tag, const Vector3& position, float yaw = 0.0f) {
        SceneObject* o = w.Create(name);
        o->SetTag(tag);
        o->GetTransform()->SetPosition(position);
        o->GetTransform()->SetEulerAngles(Vector3(0.0f, yaw, 0.0f));
        return o;
    }

    // A motionless missile at `position` facing the player, launched at `target`.
    Missile* MissileAt(const Vector3& position, SceneObject* target) {
        Missile* tmpl = MissileTemplate();
        tmpl->dropDelay = 0.0f;
        tmpl->acceleration = 0.0f;
        tmpl->turnRate = 0.0f;
        tmpl->autoDestroyTime = 1000.0f;
        Missile* m = Spawn(tmpl, position, engine::LookRotation(-position));
        w.Step(1, DT);
        m->Launch(Vector3(0.0f), target);
        return m;
    }

    Vector3 LocalPosition(SceneObject* marker) const { return marker->GetTransform()->LocalPosition(); }
    float LocalRoll(SceneObject* marker) const { return marker->GetTransform()->LocalEulerAngles().z; }
    const std::shared_ptr<engine::Sprite>& SpriteOf(SceneObject* marker) const {
        return marker->GetComponent<engine::Image>()->GetSprite();
    }
    static std::shared_ptr<engine::Sprite> Atlas(const char* name) { return content::SpriteAtlas::Get().GetSprite(name); }
    bool AlertShown() const { return radar->missileAlertUI->GetObject()->ActiveSelf(); }

    SceneObject* aircraft = nullptr;
    FighterRadarSystem* radar = nullptr;
    radar::RadarWidgets widgets;
};

// Angles read back in [0, 360): compare them modulo 360.
inline float AngleDelta(float a, float b) {
    float d = std::fmod(a - b, 360.0f);
    if (d < -180.0f) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return std::abs(d);
}

} // namespace radar_test
