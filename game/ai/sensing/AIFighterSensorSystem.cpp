/*
 * Tells an AI fighter what threatens it and where to fly to get clear. Each update searches the
 * tagged missiles and hostiles, casts five feelers and one ray downward, and stores the answers as
 * flags; a collision callback adds a contact flag that expires by time. GetAvoidHitPos reads those
 * flags and the feeler directions left by the last SenseStep, so it depends on that step having
 * run. IsOwn keeps the fighter's own parts out of the hostile search, the casts and the contacts.
 */
#include "game/ai/sensing/AIFighterSensorSystem.h"

#include "game/ai/sensing/AngleWithin.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "game/core/LayerMask.h"
#include "game/weapons/Missile.h"

using engine::Physics;
using engine::RaycastHit;
using engine::SceneObject;
using engine::Vector3;

namespace {
// Behind or abeam: the direction from the object to the fighter is within
// 90 degrees of the fighter's nose (the angle of a zero vector counts as 0).
bool AbeamOrBehind(const Vector3& d, const Vector3& objectPosition, const Vector3& f) {
    // Static, so the cosines are worked out once for all fighters. An object straight astern gives
    // an angle of 0 and counts; one dead ahead gives 180 and does not.
    static const ai_sensing::AngleLimit abeam(90.0f);
    return abeam.Contains(d - objectPosition, f);
}
} // namespace

void AIFighterSensorSystem::Fields(engine::FieldVisitor& v) {
    Field(v, "detectStartPoint", detectStartPoint);
    Field(v, "CheckUnitDistance", CheckUnitDistance);
    Field(v, "checkGroundDistance", checkGroundDistance);
    Field(v, "avoidHitUnitLayer", avoidHitUnitLayer);
    Field(v, "avoidHitGroundLayer", avoidHitGroundLayer);
    Field(v, "avoidContinueHitMaxTime", avoidContinueHitMaxTime);
    Field(v, "missileTag", missileTag);
    Field(v, "hostileTags", hostileTags);
    Field(v, "detectUnitRange", detectUnitRange);
}

void AIFighterSensorSystem::OnEnable() {
    // A fighter taken again from its pool forgets the threats of its last life.
    if (m_HasBeenInit) ResetSettings();
}

void AIFighterSensorSystem::Start() {
    ResetSettings();
    m_HasBeenInit = true;
}

void AIFighterSensorSystem::Update() { SenseStep(); }

void AIFighterSensorSystem::ResetSettings() {
    m_WillHitUnit = false;
    m_WillHitGround = false;
    m_IsHitSomething = false;
    m_WillBeAttackByMissile = false;
    m_WillBeAttack = false;
    m_AvoidContinueHitTimer = 0.0f;
    m_IsHit_AvoidPos = Vector3(0.0f);
}

engine::Transform* AIFighterSensorSystem::DetectTransform() {
    if (detectStartPoint) return detectStartPoint;
    if (!m_ReportedMissingDetectPoint) {
        m_ReportedMissingDetectPoint = true;
        engine::Log::Warning("AIFighterSensorSystem on {0}: no detectStartPoint set, sensing from the fighter itself",
                             Name());
    }
    return GetTransform();
}

bool AIFighterSensorSystem::IsOwn(const SceneObject* o) const {
    return o && o->GetTransform()->IsChildOf(GetTransform());
}

bool AIFighterSensorSystem::SearchMissiles(const Vector3& d, const Vector3& f) const {
    engine::Scene* scene = GetScene();
    if (!scene || missileTag.empty()) return false;
    for (SceneObject* o : scene->FindObjectsWithTag(missileTag)) {
        if (!engine::Alive(o) || !o->ActiveInHierarchy()) continue;
        const Missile* m = o->GetComponent<Missile>();
        if (!m) continue; // something else wearing the missile tag is no threat
        // Only a missile homing on this very object counts; one chasing a wingman close by is
        // passed over.
        if (m->AttackTarget() != GetObject()) continue;
        const Vector3 p = o->GetTransform()->Position();
        if (engine::Distance(d, p) <= detectUnitRange && AbeamOrBehind(d, p, f)) return true;
    }
    return false;
}

bool AIFighterSensorSystem::SearchHostiles(const Vector3& d, const Vector3& f) const {
    engine::Scene* scene = GetScene();
    if (!scene) return false;
    for (const std::string& tag : hostileTags) {
        for (SceneObject* o : scene->FindObjectsWithTag(tag)) {
            if (!engine::Alive(o) || !o->ActiveInHierarchy()) continue;
            if (IsOwn(o)) continue; // a fighter is never its own attacker
            const Vector3 p = o->GetTransform()->Position();
            if (engine::Distance(d, p) <= detectUnitRange && AbeamOrBehind(d, p, f)) return true;
        }
    }
    return false;
}

const SceneObject* AIFighterSensorSystem::NearestForeignHit(const Vector3& origin, const Vector3& direction,
                                                            float distance) const {
    // The fighter's own colliders never hide what lies beyond them. The hit
    // list is kept between casts so that sensing allocates nothing.
    static std::vector<RaycastHit> hits;
    // The buffer is shared by all fighters and holds one cast at a time. The object's pointer is
    // returned, not an entry of the list, so the next cast does not disturb it.
    hits.clear();
    Physics::RaycastAll(origin, direction, distance, Physics::DEFAULT_RAYCAST_LAYERS,
                        engine::QueryTriggerInteraction::UseGlobal, hits);
    // The first foreign entry is returned, so the result is the nearest only while the list runs
    // from near to far.
    for (const RaycastHit& hit : hits)
        if (hit.object && !IsOwn(hit.object)) return hit.object;
    return nullptr;
}

// The order is up, down, ahead, right, left, and GetAvoidHitPos takes the first free one, so
// changing it changes which way the fighter dodges. Normalizing gives the diagonals the same reach
// as the middle ray; f + u would otherwise have length 1.41.
void AIFighterSensorSystem::UpdateCheckDirections(const Vector3& f, const Vector3& u, const Vector3& r) {
    m_AvoidHitUnit_CheckDirections[0] = engine::Normalized(f + u);
    m_AvoidHitUnit_CheckDirections[1] = engine::Normalized(f - u);
    m_AvoidHitUnit_CheckDirections[2] = engine::Normalized(f);
    m_AvoidHitUnit_CheckDirections[3] = engine::Normalized(f + r);
    m_AvoidHitUnit_CheckDirections[4] = engine::Normalized(f - r);
}

void AIFighterSensorSystem::SenseStep() {
    engine::Transform* t = DetectTransform();
    const Vector3 d = t->Position();
    const Vector3 f = t->Forward();

    m_WillBeAttackByMissile = SearchMissiles(d, f);
    m_WillBeAttack = SearchHostiles(d, f);

    // Feelers: all five are cast every frame.
    UpdateCheckDirections(f, t->Up(), t->Right());
    bool willHitUnit = false;
    for (const Vector3& dir : m_AvoidHitUnit_CheckDirections) {
        // The layer is tested after the cast, so a nearer object on another layer hides an
        // obstacle behind it on the same ray.
        const SceneObject* hit = NearestForeignHit(d, dir, CheckUnitDistance);
        if (hit && LayerInMask(hit->Layer(), avoidHitUnitLayer)) willHitUnit = true;
    }
    m_WillHitUnit = willHitUnit;

    // Straight down in the world, not along the fighter's belly, so a bank or loop does not turn
    // the ground check aside.
    const SceneObject* ground = NearestForeignHit(d, Vector3(0.0f, -1.0f, 0.0f), checkGroundDistance);
    m_WillHitGround = ground && LayerInMask(ground->Layer(), avoidHitGroundLayer);

    // A contact at 10 s with the default 0.5 s holds through 10.5 s and is dropped at the first
    // update after it. A new qualifying contact restarts the time.
    if (m_IsHitSomething &&
        engine::Time::GameTime() - static_cast<double>(m_AvoidContinueHitTimer) > avoidContinueHitMaxTime)
        m_IsHitSomething = false;
}

void AIFighterSensorSystem::OnCollisionEnter(const engine::Collision& collision) {
    SceneObject* other = collision.object;
    if (collision.collider && collision.collider->GetObject()) other = collision.collider->GetObject();
    if (!other || IsOwn(other) || IsOwn(other->GetTransform()->Root()->GetObject())) return;
    if (!LayerInMask(other->Layer(), avoidHitUnitLayer)) return;
    const Vector3 own = GetTransform()->Position();
    Vector3 away = engine::Normalized(own - collision.point);
    // A contact at the fighter's very centre gives no direction: escape backwards.
    if (engine::SqrMagnitude(away) == 0.0f) away = -GetTransform()->Forward();
    // With the fighter at the origin and the contact 2 m along +z, away is (0, 0, -1) and the
    // point lies at (0, 0, -100). It is a fixed world position and does not follow the fighter.
    m_IsHit_AvoidPos = own + away * AVOID_HIT_DISTANCE;
    m_AvoidContinueHitTimer = static_cast<float>(engine::Time::GameTime());
    m_IsHitSomething = true;
}

engine::Vector3 AIFighterSensorSystem::GetAvoidHitPos() {
    engine::Transform* t = DetectTransform();
    const Vector3 d = t->Position();
    const Vector3 f = t->Forward();
    // A contact outranks the ground, and the ground outranks the feelers.
    if (m_IsHitSomething) return m_IsHit_AvoidPos;
    if (m_WillHitGround) return d + (-f) * AVOID_HIT_DISTANCE;
    Vector3 e = -f;
    if (m_WillHitUnit) {
        for (const Vector3& dir : m_AvoidHitUnit_CheckDirections) {
            // The feelers are cast again from the present position, and here a foreign object on
            // any layer they strike blocks the way, not just one in avoidHitUnitLayer.
            if (!NearestForeignHit(d, dir, CheckUnitDistance)) {
                e = dir;
                break;
            }
        }
    }
    return d + e;
}
