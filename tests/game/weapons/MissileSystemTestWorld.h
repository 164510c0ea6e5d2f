#pragma once
// Fixture for the player's missile system: an aircraft at the origin facing
// +z with an aim cone, four general and four special mounts, the code-built
// aim HUD on a 1280x720 overlay canvas, a main camera looking along the aim
// axis and a stand-in animation system with the missile parameters.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "game/aircraft/animation/FighterAnimationSystem.h"
#include "game/weapons/FighterMissileSystem.h"
#include "game/weapons/hud/MissileAimHUD.h"
#include "tests/game/weapons/WeaponsTestWorld.h"

namespace weapons_test {

// The model's animation system with nothing to animate: the missile
// parameters live in its Animator; tests play the clips' callbacks by hand.
class StandInAnimation : public FighterAnimationSystem {
    ENGINE_COMPONENT(StandInAnimation)

public:
    void WingAnimationInterface(float, float, float, float) override {}
};

inline std::shared_ptr<engine::AnimatorController> StandInAnimationController() {
    engine::AnimatorController::Builder b("StandInMissiles");
    b.Trigger("OpenSpecialMissileDoor").Trigger("CloseSpecialMissileDoor").Bool("IsSpecialMissileDoorOpen");
    for (int i = 0; i < 4; ++i) b.Trigger("LaunchGeneralMissile" + std::to_string(i)).Bool("IsLaunchGeneralMissile" + std::to_string(i));
    return b.State("Idle").Build();
}

class MissileSystemTestWorld : public WeaponsTestWorld {
protected:
    static constexpr float DT = 0.02f;

    MissileSystemTestWorld() {
        engine::RegisterUITypes();
        engine::RegisterAnimTypes();
        engine::RegisterAudioTypes();
        engine::Screen::SetSize(1280, 720);
        engine::InstallUIModule();

        SceneObject* cam = w.Create("MainCamera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<engine::Camera>();

        aircraft = w.Create("Player");
        aircraft->SetLayer(OWNER_LAYER);
        SceneObject* aim = w.Create("Aim", aircraft);
        SceneObject* model = w.Create("Model", aircraft);
        animator = model->AddComponent<engine::Animator>();
        animator->controller = StandInAnimationController();
        animation = model->AddComponent<StandInAnimation>();

        system = aircraft->AddComponent<FighterMissileSystem>();
        system->aimSystemTransform = aim->GetTransform();
        system->fieldOfView = 60.0f;
        system->sightViewDistance = 5000.0f;
        system->attackViewDistance = 3000.0f;
        system->targetTagArray = {"Enemy"};
        system->allyTagArray = {"Ally"};
        generalTemplate = MissileTemplate("General");
        specialTemplate = MissileTemplate("Special");
        system->generalMisslePrefab = generalTemplate;
        system->specialMisslePrefab = specialTemplate;
        for (int i = 0; i < 4; ++i) {
            SceneObject* g = w.Create("GeneralMount" + std::to_string(i), aircraft);
            g->GetTransform()->SetLocalPosition(Vector3(-3.0f + 2.0f * i, -1.0f, 0.0f));
            system->generalMissileInfoArray.push_back({g->GetTransform()});
            SceneObject* s = w.Create("SpecialMount" + std::to_string(i), aircraft);
            s->GetTransform()->SetLocalPosition(Vector3(-1.5f + 1.0f * i, -1.5f, 0.0f));
            system->specialMissileInfoArray.push_back({s->GetTransform()});
        }
        SceneObject* tone = w.Create("LockTone", aircraft);
        lockTone = tone->AddComponent<engine::AudioSource>();
        lockTone->playOnAwake = false;
        lockTone->SetEnabled(false);
    }

    // Builds the HUD (optional) and runs the first frame.
    void Begin(bool withHUD = true) {
        if (withHUD) hud = BuildMissileAimHUD(w.Scene(), Templates(), *system);
        system->targetLockedSound = lockTone;
        w.Step(1);
    }

    SceneObject* Unit(const std::string& name, const Vector3& position, const std::string& tag = "Enemy") {
        SceneObject* o = Box(name, position, Vector3(10), TARGET_LAYER);
        o->SetTag(tag);
        return o;
    }

    // The unit's point in the aim panel's plane (centre-relative pixels).
    engine::Vector2 PanelPoint(SceneObject* unit) const {
        const Vector3 s = camera->WorldToScreenPoint(unit->GetTransform()->Position());
        return engine::Vector2(s.x - 640.0f, s.y - 360.0f);
    }

    engine::SceneObject* MarkerOf(SceneObject* unit) {
        auto& map = system->m_AimSystemHUDInfo.AimSystemGameObject_UIItemDic;
        auto it = map.find(unit);
        return it == map.end() ? nullptr : it->second;
    }

    static std::string ChildText(SceneObject* marker, size_t i) {
        return marker->GetTransform()->GetChild(i)->GetObject()->GetComponent<engine::Text>()->GetText();
    }

    // Missiles in flight, in the order they were launched by the mounts.
    std::vector<Missile*> Flying() {
        std::vector<Missile*> all, out;
        w.Scene().FindComponents(all);
        for (Missile* m : all)
            if (m->IsLaunched() && !m->IsInPool()) out.push_back(m);
        return out;
    }

    engine::Camera* camera = nullptr;
    SceneObject* aircraft = nullptr;
    engine::Animator* animator = nullptr;
    StandInAnimation* animation = nullptr;
    FighterMissileSystem* system = nullptr;
    Missile* generalTemplate = nullptr;
    Missile* specialTemplate = nullptr;
    engine::AudioSource* lockTone = nullptr;
    MissileAimHUD hud;
};

} // namespace weapons_test
