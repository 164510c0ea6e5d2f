#pragma once
// Shared fixture for the machine gun and bullet tests: the weapons world
// (physics, PoolManager, stand-ins) plus a bullet template, an aircraft
// with a gun and a muzzle, and a trigger that holds the gun button.

#include <functional>
#include <string>

#include "engine/audio/AudioModule.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/FighterMachineGunSystem.h"
#include "tests/game/weapons/WeaponsTestWorld.h"

namespace weapons_test {

// Calls FireGun each frame with `held`, as the hub does with the gun button.
class GunTrigger : public engine::Component {
    ENGINE_COMPONENT(GunTrigger)

public:
    FighterMachineGunSystem* gun = nullptr;
    bool held = false;

protected:
    void Update() override {
        if (gun) gun->FireGun(held);
    }
};

class GunTestWorld : public WeaponsTestWorld {
protected:
    static constexpr int BULLET_LAYER = 13;

    GunTestWorld() {
        engine::TypeRegistry::Register<GunTrigger>("GunTrigger");
        w.Engine().AddModule(engine::AudioModule::Create(true));
    }

    // A bullet template: a body without gravity and the Bullet on the root.
    Bullet* BulletTemplate(const std::string& name = "TestBullet") {
        SceneObject* root = Templates().CreateObject(name);
        root->SetLayer(BULLET_LAYER);
        root->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        return root->AddComponent<Bullet>();
    }

    // Spawns a copy of a bullet template at `position`, facing `rotation`.
    Bullet* SpawnBullet(Bullet* tmpl, const Vector3& position = Vector3(0.0f),
                        const engine::Quaternion& rotation = engine::Quaternion(1, 0, 0, 0)) {
        Pool* pool = manager->GetPool_AutoCreate(tmpl);
        SceneObject* copy = pool->SpawnGameObjectPoolItem(position, rotation);
        return copy ? copy->GetComponent<Bullet>() : nullptr;
    }

    // An aircraft on OWNER_LAYER with a gun whose muzzle sits 2 m ahead of
    // it; `configure` sets the gun up before it wakes.
    FighterMachineGunSystem* Gun(const std::function<void(FighterMachineGunSystem&)>& configure = {}) {
        aircraft = w.Scene().CreateObjectDeferred("Aircraft");
        aircraft->SetLayer(OWNER_LAYER);
        muzzle = w.Scene().CreateObjectDeferred("Muzzle", aircraft);
        muzzle->SetLayer(OWNER_LAYER);
        muzzle->GetTransform()->SetLocalPosition(Vector3(0, 0, 2));
        gun = aircraft->AddComponent<FighterMachineGunSystem>();
        gun->openFirePoint = muzzle->GetTransform();
        gun->bulletPrefab = BulletTemplate();
        if (configure) configure(*gun);
        trigger = aircraft->AddComponent<GunTrigger>();
        trigger->gun = gun;
        w.Scene().FinishConstruction(aircraft);
        return gun;
    }

    // A UI element with a rect, under `parent`.
    SceneObject* UIElement(const std::string& name, SceneObject* parent = nullptr) {
        SceneObject* o = w.Create(name, parent);
        o->AddComponent<engine::RectTransform>();
        return o;
    }

    SceneObject* aircraft = nullptr;
    SceneObject* muzzle = nullptr;
    FighterMachineGunSystem* gun = nullptr;
    GunTrigger* trigger = nullptr;
};

} // namespace weapons_test
