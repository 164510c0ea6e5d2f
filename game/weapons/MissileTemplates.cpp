/*
 * Builds the four missile templates, for player and AI, each in a general and a special kind, from
 * one table of tuning values. Build makes the model, adds the body, the collider and the Missile
 * component, copies one table row into it and leaves the object inactive.
 * GetOrBuildMissileTemplates first looks for finished templates by name among the scene's root
 * objects and builds only if the set is incomplete. The names in the table are therefore also the
 * lookup keys.
 */
#include "game/weapons/MissileTemplates.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/content/sounds/SoundBank.h"
#include "game/content/weapons/WeaponModels.h"
#include "game/weapons/Missile.h"

namespace {

// The rows of TUNINGS fill these members by position. Many neighbours are floats, so swapping two
// of them here or in a row still compiles and silently changes how a missile flies.
struct Tuning {
    const char* name;
    content::MissileKind kind;
    int layer;
    Missile::GuidanceType guidance;
    float sightViewAngle, sightDistance;
    float motorLifetime, acceleration, turnRate;
    engine::Vector3 eject;
    float dropDelay, trackDelay, autoDestroyTime;
    int32_t damage;
};

// General missiles: quick and agile, lead pursuit. Special missiles: longer
// burn, a narrower seeker, fired in salvoes from the bay. The AI's are
// slower and turn less than the player's, so that a pilot who flies can outfly
// them, but lead their target, so that one who only circles is hit.
constexpr Tuning TUNINGS[] = {
    {"PlayerGeneralMissile", content::MissileKind::General, weapon_layers::PLAYER_MISSILE,
     Missile::GuidanceType::Lead, 120.0f, 20000.0f, 3.0f, 200.0f, 60.0f, {0.0f, -6.0f, 0.0f}, 0.33f, 0.25f, 10.0f, 100},
    {"PlayerSpecialMissile", content::MissileKind::Special, weapon_layers::PLAYER_MISSILE,
     Missile::GuidanceType::Lead, 90.0f, 20000.0f, 4.0f, 150.0f, 45.0f, {0.0f, -4.0f, 0.0f}, 0.25f, 0.25f, 12.0f, 60},
    {"AIGeneralMissile", content::MissileKind::General, weapon_layers::AI_MISSILE, Missile::GuidanceType::Lead,
     120.0f, 20000.0f, 3.0f, 140.0f, 40.0f, {0.0f, -6.0f, 0.0f}, 0.33f, 0.25f, 10.0f, 25},
    {"AISpecialMissile", content::MissileKind::Special, weapon_layers::AI_MISSILE, Missile::GuidanceType::Lead,
     90.0f, 20000.0f, 4.0f, 110.0f, 38.0f, {0.0f, -4.0f, 0.0f}, 0.25f, 0.25f, 12.0f, 30},
};

// A model without the named point may yield null. Missile allows for that: it uses its own
// transform for detection and trails, and skips the mount offset.
engine::Transform* Point(engine::SceneObject* root, const char* name) {
    engine::Transform* t = root->GetTransform()->Find(name);
    return t;
}

Missile* Build(engine::Scene& scene, const Tuning& tuning, const MissileTemplateEffects& effects) {
    engine::SceneObject* root = content::BuildMissileModel(scene, tuning.kind);
    if (!root) return nullptr;
    root->SetName(tuning.name);
    // Has to follow the building of the model, so that its child objects get the layer as well.
    root->SetLayerRecursively(tuning.layer);

    auto* body = root->AddComponent<engine::Rigidbody>();
    // The same resting state that OnEnable and Load set: the body stays still until Launch
    // releases it.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    const content::MissileDimensions d = content::GetMissileDimensions(tuning.kind);
    // Lets guns and sensors see the missile; its own hit test never does (own layer).
    root->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(d.radius * 2.0f, d.radius * 2.0f, d.length));

    auto* m = root->AddComponent<Missile>();
    m->guidanceType = tuning.guidance;
    m->sightViewAngle = tuning.sightViewAngle;
    m->sightDistance = tuning.sightDistance;
    m->motorLifetime = tuning.motorLifetime;
    m->acceleration = tuning.acceleration;
    m->turnRate = tuning.turnRate;
    m->EjectVelocity = tuning.eject;
    m->dropDelay = tuning.dropDelay;
    m->trackDelay = tuning.trackDelay;
    m->autoDestroyTime = tuning.autoDestroyTime;
    m->hitAttackTargetDamage = tuning.damage;
    // All four kinds start from the same mask. Load later takes the layers of the owner and of the
    // missile itself out of each copy.
    m->collisionDetectLayer = weapon_layers::MISSILE_HIT_MASK;
    m->collisionDetectPoint = Point(root, "CollisionDetectPoint");
    m->attachPoint = Point(root, "AttachPoint");
    // Flame and trail become separate entries on the same mount point, and a missing one is left
    // out, so the array holds zero to two entries.
    for (PoolItem* t : {effects.flame, effects.trail}) {
        if (!t) continue;
        Missile::TrailEffectInfo trail;
        trail.trail = t;
        trail.trailMountPoint = Point(root, "TrailMountPoint");
        m->trailEffectInfoArray.push_back(trail);
    }
    if (effects.hitEffect) {
        Missile::HitEffectInfo hit;
        hit.effect = effects.hitEffect;
        // -1 has every bit set, so this single entry serves whatever layer is struck.
        hit.hitMatchLayer = -1;
        m->hitEffectInfoArray.push_back(hit);
    }
    m->selfDestructEffectInfo.effect = effects.selfDestructEffect;
    m->playSelfDestructEffect = effects.selfDestructEffect != nullptr;
    m->fireClip = content::SoundBank::Get("MissileLaunch");
    m->loopClip = content::SoundBank::Get("MissileMotor");
    m->loopVolume = 0.8f;
    // Set inactive last, so the template itself takes no part in the scene.
    root->SetActive(false);
    return m;
}

} // namespace

MissileTemplateSet BuildMissileTemplates(engine::Scene& templateScene, const MissileTemplateEffects& effects) {
    MissileTemplateSet set;
    // The index ties each result to a row of TUNINGS, so reordering the rows means changing these
    // numbers too. A result is null if its model could not be built.
    set.playerGeneral = Build(templateScene, TUNINGS[0], effects);
    set.playerSpecial = Build(templateScene, TUNINGS[1], effects);
    set.aiGeneral = Build(templateScene, TUNINGS[2], effects);
    set.aiSpecial = Build(templateScene, TUNINGS[3], effects);
    return set;
}

MissileTemplateSet GetOrBuildMissileTemplates(engine::Scene& templates, const MissileTemplateEffects& effects) {
    MissileTemplateSet set;
    for (engine::SceneObject* root : templates.RootObjects()) {
        if (!engine::Alive(root)) continue;
        // These strings must match the names in TUNINGS, which Build gives to the root objects. If
        // two roots share a name, the later one is used.
        if (root->Name() == "PlayerGeneralMissile") set.playerGeneral = root->GetComponent<Missile>();
        if (root->Name() == "PlayerSpecialMissile") set.playerSpecial = root->GetComponent<Missile>();
        if (root->Name() == "AIGeneralMissile") set.aiGeneral = root->GetComponent<Missile>();
        if (root->Name() == "AISpecialMissile") set.aiSpecial = root->GetComponent<Missile>();
    }
    // One missing template is enough to discard the whole set and build all four, so found and
    // newly built ones are not mixed.
    if (set.playerGeneral && set.playerSpecial && set.aiGeneral && set.aiSpecial) return set;
    return BuildMissileTemplates(templates, effects);
}
