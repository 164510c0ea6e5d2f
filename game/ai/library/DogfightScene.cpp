/*
 * Sets up a two-sided AI dogfight and the camera that watches it. BuildDogfightScene creates the
 * ground, light, pool, statistics and battle area, then one spawner per side, and the camera last.
 * The spawners are filled from completed library templates, and a missing template makes the whole
 * build fail. While running, DogfightCamera follows its set target or else picks a fighter itself,
 * changing when that one is gone or has been idle too long, and it lingers on the spot where a
 * target went down.
 */
#include "game/ai/library/DogfightScene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/ai/hub/AICombatStats.h"
#include "game/ai/hub/AIFighterCenterControlSystem.h"
#include "game/ai/hub/AIFighterTransitionConditions.h"
#include "game/ai/library/AIFighterLibrary.h"
#include "game/ai/spawner/AIFighterSpawner.h"
#include "game/ai/spawner/AIFighterSpawnerCounter.h"
#include "game/flow/EnvironmentAreaSettings.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"

using namespace engine;

// ---------------------------------------------------------------- camera

void DogfightCamera::Fields(FieldVisitor& v) {
    Field(v, "target", target);
    Field(v, "offset", offset);
    Field(v, "followRate", followRate);
    Field(v, "idleSwitchTime", idleSwitchTime);
    Field(v, "killViewTime", killViewTime);
}

void DogfightCamera::TraceFields(FieldVisitor& v) {
    // The followed hub may have been destroyed since the last update, so it is checked before its
    // name is read; the trace then shows an empty name.
    std::string followed = m_Followed && Alive(m_Followed) ? m_Followed->GetObject()->Name() : std::string();
    Field(v, "followed", followed);
    Field(v, "killTimer", m_KillTimer);
}

// Returns the first fighter that is attacking a live target, else the first that is not dying,
// else null.
AIFighterCenterControlSystem* DogfightCamera::PickFighter() const {
    std::vector<AIFighterCenterControlSystem*> hubs;
    GetScene()->FindComponents(hubs);
    AIFighterCenterControlSystem* any = nullptr;
    for (AIFighterCenterControlSystem* h : hubs) {
        if (h->CurrentStateKind() == AIStateKind::Die) continue;
        if (!any) any = h;
        if (h->CurrentStateKind() == AIStateKind::Attack && AIFighterTransitionCondition::LiveTarget(h)) return h;
    }
    return any;
}

void DogfightCamera::LateUpdate() {
    const float dt = Time::DeltaTime();
    SceneObject* followed = nullptr;
    SceneObject* lookAt = nullptr;
    // A set target takes precedence while it is active. lookAt stays null on this path, so the
    // view does not frame an opponent.
    if (target && Alive(target) && target->ActiveInHierarchy()) {
        followed = target;
    } else {
        // The order matters: the null and Alive tests must come before the calls on the hub.
        const bool gone = !m_Followed || !Alive(m_Followed) || !m_Followed->IsActiveAndEnabled() ||
                          m_Followed->CurrentStateKind() == AIStateKind::Die;
        if (!gone) {
            const AIStateKind kind = m_Followed->CurrentStateKind();
            // Only time spent outside attack and chase adds up; a single update in either state
            // starts the count again.
            m_Idle = (kind == AIStateKind::Attack || kind == AIStateKind::Chase) ? 0.0f : m_Idle + dt;
        }
        // A lost fighter is replaced at once, but one that is merely idle is kept until the view
        // of a kill has run out.
        if (gone || (m_Idle > idleSwitchTime && m_KillTimer <= 0.0f)) {
            m_Followed = PickFighter();
            m_Idle = 0.0f;
            // Forgetting the old fighter's target keeps the change of fighter from being taken for
            // a kill.
            m_LastTarget = nullptr;
        }
        // With nobody to follow, the camera stays where it is.
        if (!m_Followed) return;
        followed = m_Followed->GetObject();
        lookAt = AIFighterTransitionCondition::LiveTarget(m_Followed);
        // The target just went down (back to its pool): watch the explosion.
        if (m_LastTarget && m_LastTarget != lookAt &&
            (!Alive(m_LastTarget) || !m_LastTarget->ActiveInHierarchy())) {
            // Uses the position saved in an earlier update, because the target may no longer exist
            // or may have been moved on its return to the pool.
            m_KillPoint = m_LastTargetPosition;
            m_KillTimer = killViewTime;
        }
        // Updated only after the comparison above, which needs the previous target.
        m_LastTarget = lookAt;
        if (lookAt) m_LastTargetPosition = lookAt->GetTransform()->Position();
    }
    m_KillTimer = std::max(0.0f, m_KillTimer - dt);
    const Transform* t = followed->GetTransform();
    Transform* self = GetTransform();
    // The offset is in the fighter's own axes, so the wanted place swings round as it turns and
    // rolls.
    const Vector3 wanted = t->TransformPoint(offset);
    // The first placement jumps straight to the wanted point. Later ones cover a share of the gap:
    // a followRate of 5 and a frame of 0.02 seconds give a tenth. The clamp stops a long frame
    // from overshooting.
    Vector3 p = m_Placed ? Lerp(self->Position(), wanted, Clamp01(dt * followRate)) : wanted;
    m_Placed = true;
    // Limits how far a fast fighter can pull away: with an offset 40 long, the camera is drawn
    // back to within 20 of its wanted point.
    const float maxLag = Magnitude(offset) * 0.5f;
    if (Distance(p, wanted) > maxLag) p = wanted + Normalized(p - wanted) * maxLag;
    self->SetPosition(p);
    // Frame the fighter with its target when it has one close enough to show.
    Vector3 focus = t->TransformPoint(Vector3(0.0f, 0.0f, 60.0f));
    // A recent kill comes first, framed midway between fighter and explosion. Otherwise a target
    // nearer than 1500 draws the focus 35 percent of the way towards it, 350 for one at 1000,
    // which keeps the fighter in view. Failing both, the focus stays 60 ahead of the nose.
    if (m_KillTimer > 0.0f)
        focus = Lerp(t->Position(), m_KillPoint, 0.5f);
    else if (lookAt && Distance(lookAt->GetTransform()->Position(), t->Position()) < 1500.0f)
        focus = Lerp(t->Position(), lookAt->GetTransform()->Position(), 0.35f);
    // Taking the fighter's up direction makes the horizon tilt as it banks.
    self->LookAt(focus, t->Up());
}

// ---------------------------------------------------------------- scene

namespace {

// The sign of z also decides the heading: AddSpawner turns a side with positive z by 180 degrees,
// so the two sides face each other.
struct Side {
    const char* name;
    bool ally;
    float z;
    std::vector<std::pair<const char*, const char*>> rounds; // country folder, template name
};

// Returns null as soon as one round's template cannot be used. The spawner object stays in the
// scene, so the caller should give up the build.
AIFighterSpawner* AddSpawner(Scene& scene, const Side& side, EnvironmentAreaSettings* area) {
    SceneObject* o = scene.CreateObject(std::string(side.name) + "Spawner");
    o->GetTransform()->SetPositionAndRotation(Vector3(0.0f, dogfight::ALTITUDE, side.z),
                                              Euler(0.0f, side.z > 0.0f ? 180.0f : 0.0f, 0.0f));
    auto* spawner = o->AddComponent<AIFighterSpawner>();
    spawner->faction = side.ally ? AIFighterSpawner::AIFaction::Ally : AIFighterSpawner::AIFaction::Enemy;
    spawner->patrolMode = AIPatrolMode::InValidBattleArea;
    spawner->environmentAreaSettings = area;
    spawner->spawnPosRandomRadius = 400.0f;
    for (int i = 0; i < dogfight::ROUNDS_PER_SIDE; ++i) {
        // Starts again from the first template when there are more rounds than templates: with
        // four, round index 4 uses entry 0. The list must not be empty, as its size is the
        // divisor.
        const auto& [country, name] = side.rounds[static_cast<size_t>(i) % side.rounds.size()];
        SceneObject* t = ai_library::LoadTemplate(ai_library::TemplatePath(side.ally, country, name));
        auto* item = t ? t->GetComponent<PoolItem>() : nullptr;
        // The spawner takes its prefab as a PoolItem, so a template without one is as unusable as
        // one that failed to load.
        if (!item) return nullptr;
        AIFighterSpawner::SpawnAIFighterRound round;
        round.aiFighterPrefab = item;
        round.aiDifficultyMode = AIDifficultyMode::Hard;
        round.spawnNum = dogfight::FIGHTERS_PER_SIDE;
        round.spawnInterval = 1.0f;
        spawner->spawnAIFighterRoundArray.push_back(round);
    }
    SceneObject* counter = scene.CreateObject(std::string(side.name) + "Waves");
    // Takes the faction from the spawner so that the two cannot differ.
    counter->AddComponent<AIFighterSpawnerCounter>()->faction = spawner->faction;
    return spawner;
}

} // namespace

// Returns false with the scene partly built if either side's templates fail; the camera is not
// created then.
bool BuildDogfightScene(Scene& scene) {
    RenderSettings::ApplySunnyLook();

    const float size = 60000.0f;
    SceneObject* ground = scene.CreateObject("Ground");
    auto* r = ground->AddComponent<MeshRenderer>();
    r->mesh = Mesh::CreatePlane(size, size, 60, {0.36f, 0.45f, 0.30f, 1});
    r->SetMaterial(std::make_shared<Material>("Standard"));
    r->castShadows = false;
    auto* groundBox = ground->AddComponent<BoxCollider>();
    groundBox->SetSize(Vector3(size, 2.0f, size));
    // The box is 2 high, so a centre at -1 puts its top at y = 0 and its thickness below ground.
    groundBox->SetCenter(Vector3(0.0f, -1.0f, 0.0f));

    SceneObject* sun = scene.CreateObject("Sun");
    sun->GetTransform()->SetLocalRotation(Euler(50.0f, 140.0f, 0.0f));
    sun->AddComponent<Light>()->intensity = 1.1f;

    // One side's fighter count, the same number that each round spawns.
    scene.CreateObject("PoolManager")->AddComponent<PoolManager>()->autoPreloadNum = dogfight::FIGHTERS_PER_SIDE;
    scene.CreateObject("CombatStats")->AddComponent<AICombatStatsRecorder>();

    auto* area = scene.CreateObject("EnvironmentArea")->AddComponent<EnvironmentAreaSettings>();
    area->validBattleAreaWidth = dogfight::AREA_SIZE;
    area->validBattleAreaLength = dogfight::AREA_SIZE;
    area->invalidBattleAreaThickness = dogfight::AREA_SIZE;

    // The sides start at plus and minus 0.4 of the area size: for a size of 10000 that is z = 4000
    // and -4000, 8000 apart.
    const Side enemy{"Enemy", false, dogfight::AREA_SIZE * 0.4f,
                     {{"Russia", "Su27"}, {"Russia", "Mig29"}, {"Russia", "Su35"}, {"Russia", "Mig_MFI"}}};
    const Side ally{"Ally", true, -dogfight::AREA_SIZE * 0.4f,
                    {{"USA", "F15_E"}, {"USA", "F16_C"}, {"Europe", "Rafale_C"}, {"Europe", "Typhoon"}}};
    // The ally side is not attempted when the enemy side has failed.
    if (!AddSpawner(scene, enemy, area) || !AddSpawner(scene, ally, area)) {
        Log::Error("Dogfight: the AI fighter templates could not be loaded");
        return false;
    }

    SceneObject* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 20000.0f;
    camObj->AddComponent<AudioListener>();
    camObj->AddComponent<DogfightCamera>();
    // The view until there is a fighter to follow: above and behind the ally spawner, which stands
    // at -0.4 of the area size.
    camObj->GetTransform()->SetPosition(Vector3(0.0f, dogfight::ALTITUDE + 200.0f, -dogfight::AREA_SIZE * 0.5f));
    return true;
}
