#include "game/bot/BotPilotInput.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"
#include "game/aircraft/flight/FighterFlightSystem.h"
#include "game/core/LifeSystem.h"
#include "game/flow/EnvironmentAreaSettings.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletTemplates.h"
#include "game/weapons/FighterMachineGunSystem.h"
#include "game/weapons/FighterMissileSystem.h"
#include "game/weapons/Missile.h"
#include "game/weapons/MissileTemplates.h"
#include "game/weapons/PoolItem.h"

using namespace engine;

namespace {

constexpr float DEG = 3.14159265358979f / 180.0f;
const Vector3 UP(0.0f, 1.0f, 0.0f);

// What the ground checks look at: terrain and scenery, not aircraft,
// missiles, rounds, the UI or what asks to be ignored by rays.
constexpr int32_t GROUND_MASK =
    ~((1 << Physics::IGNORE_RAYCAST_LAYER) | (1 << 5) | (1 << weapon_layers::PLAYER) | (1 << weapon_layers::ENEMY) |
      (1 << weapon_layers::ALLY) | (1 << weapon_layers::PLAYER_MISSILE) | (1 << weapon_layers::AI_MISSILE) |
      (1 << weapon_layers::PLAYER_BULLET) | (1 << weapon_layers::AI_BULLET));

bool Usable(const SceneObject* o) { return Alive(o) && o->ActiveInHierarchy(); }

bool IsDead(const SceneObject* o) {
    if (!Usable(o)) return true;
    const LifeSystem* life = o->GetComponent<LifeSystem>();
    return life != nullptr && life->LifeCurrent() <= 0;
}

Vector3 Horizontal(const Vector3& v) { return Vector3(v.x, 0.0f, v.z); }

// A heading along `horizontal` climbing (or diving) by `climbDegrees`.
Vector3 Heading(const Vector3& horizontal, float climbDegrees) {
    Vector3 h = Horizontal(horizontal);
    const float len = Magnitude(h);
    h = len > 1e-4f ? h / len : Vector3(0.0f, 0.0f, 1.0f);
    return h * std::cos(climbDegrees * DEG) + UP * std::sin(climbDegrees * DEG);
}

} // namespace

const char* BotPilotInput::ModeName(Mode mode) {
    switch (mode) {
    case Mode::Attack: return "Attack";
    case Mode::Evade: return "Evade";
    case Mode::AvoidGround: return "AvoidGround";
    case Mode::ReturnToArea: return "ReturnToArea";
    default: return "Patrol";
    }
}

void BotPilotInput::Fields(FieldVisitor& v) {
    Field(v, "minAltitude", minAltitude);
    Field(v, "groundLookAheadSeconds", groundLookAheadSeconds);
    Field(v, "patrolAltitude", patrolAltitude);
    Field(v, "battleAreaMargin", battleAreaMargin);
    Field(v, "evadeDistance", evadeDistance);
    Field(v, "gunRange", gunRange);
    Field(v, "gunAngle", gunAngle);
    Field(v, "gunHeatLimit", gunHeatLimit);
    Field(v, "missileInterval", missileInterval);
    Field(v, "switchTargetInterval", switchTargetInterval);
    Field(v, "breakOffDistance", breakOffDistance);
    Field(v, "steering", steering);
}

void BotPilotInput::TraceFields(FieldVisitor& v) {
    Field(v, "mode", m_Mode);
    std::string target = Alive(m_Target) ? m_Target->Name() : "";
    Field(v, "target", target);
    Field(v, "missilesLaunched", m_MissilesLaunched);
    Field(v, "gun", m_GunFiring);
}

void BotPilotInput::Start() { FindSystems(); }

void BotPilotInput::FindSystems() {
    SceneObject* o = GetObject();
    m_Flight = o->GetComponent<FighterFlightSystem>();
    m_Missiles = o->GetComponent<FighterMissileSystem>();
    m_Gun = o->GetComponent<FighterMachineGunSystem>();
    if (Scene* scene = GetScene()) m_Area = scene->FindComponent<EnvironmentAreaSettings>();
    if (m_Gun && Alive(m_Gun->bulletPrefab))
        if (const Bullet* b = m_Gun->bulletPrefab->GetObject()->GetComponent<Bullet>()) m_BulletSpeed = b->speed;
}

void BotPilotInput::Press(CallbackList<>& event) { SafeEvent::Invoke(event); }

// Remembers where each enemy was, so that their velocities can be read
// from how far they moved, as a pilot judges a target's motion.
void BotPilotInput::Observe(float dt) {
    std::vector<Seen> now;
    Scene* scene = GetScene();
    if (!scene) {
        m_Seen.clear();
        return;
    }
    static const std::vector<std::string> FALLBACK_TAGS = {"Enemy"};
    const std::vector<std::string>& tags =
        (m_Missiles && !m_Missiles->targetTagArray.empty()) ? m_Missiles->targetTagArray : FALLBACK_TAGS;
    for (const std::string& tag : tags) {
        for (SceneObject* unit : scene->FindObjectsWithTag(tag)) {
            if (unit == GetObject() || IsDead(unit)) continue;
            Seen s;
            s.unit = unit;
            s.position = unit->GetTransform()->Position();
            if (const Seen* before = FindSeen(unit); before && dt > 0.0f)
                s.velocity = (s.position - before->position) / dt;
            now.push_back(s);
        }
    }
    m_Seen.swap(now);
}

const BotPilotInput::Seen* BotPilotInput::FindSeen(const SceneObject* unit) const {
    for (const Seen& s : m_Seen)
        if (s.unit == unit) return &s;
    return nullptr;
}

bool BotPilotInput::GroundDanger(const Vector3& position, const Vector3& velocity) const {
    RaycastHit hit;
    float height = std::numeric_limits<float>::infinity();
    if (Physics::Raycast(position, -UP, hit, 50000.0f, GROUND_MASK, QueryTriggerInteraction::Ignore))
        height = hit.distance;
    const bool recovering = m_Mode == Mode::AvoidGround;
    // Once pulling out, climb well clear before fighting again.
    if (recovering) return height < minAltitude * 1.6f || velocity.y < 0.0f;
    if (height < minAltitude) return true;
    const float speed = Magnitude(velocity);
    if (speed > 1.0f) {
        const float reach = speed * std::max(groundLookAheadSeconds, 0.5f);
        if (Physics::Raycast(position, velocity / speed, hit, reach, GROUND_MASK, QueryTriggerInteraction::Ignore))
            return true;
    }
    // Sinking: the time to the ground below, at the present rate of descent.
    return velocity.y < 0.0f && std::isfinite(height) &&
           (height - minAltitude) / -velocity.y < groundLookAheadSeconds;
}

bool BotPilotInput::IncomingMissile(const Vector3& position, Vector3& threatDirection) const {
    Scene* scene = GetScene();
    if (!scene) return false;
    float nearest = evadeDistance;
    bool found = false;
    for (SceneObject* o : scene->FindObjectsWithTag("Missile")) {
        const Missile* m = o->GetComponent<Missile>();
        if (!m || !m->IsLaunched() || m->Owner() == GetObject() || m->AttackTarget() != GetObject()) continue;
        const Vector3 from = o->GetTransform()->Position();
        const float d = Distance(from, position);
        if (d < nearest) {
            nearest = d;
            threatDirection = (position - from) / std::max(d, 1e-3f);
            found = true;
        }
    }
    return found;
}

bool BotPilotInput::OutsideArea(const Vector3& position, Vector3& toCentre) const {
    if (!Alive(m_Area) || !m_Area->GetObject()->ActiveInHierarchy()) return false;
    const Vector3 centre = m_Area->GetTransform()->Position();
    const Vector3 d = position - centre;
    // Turn back a little inside the limit, and keep going until well in.
    const float share = std::clamp(battleAreaMargin, 0.1f, 1.0f) * (m_Mode == Mode::ReturnToArea ? 0.8f : 1.0f);
    const float halfW = 0.5f * m_Area->validBattleAreaWidth * share;
    const float halfL = 0.5f * m_Area->validBattleAreaLength * share;
    if (std::fabs(d.x) <= halfW && std::fabs(d.z) <= halfL) return false;
    toCentre = centre - position;
    return true;
}

SceneObject* BotPilotInput::ChooseTarget(const Vector3& position, const Vector3& forward) const {
    SceneObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const Seen& s : m_Seen) {
        const Vector3 to = s.position - position;
        const float d = Magnitude(to);
        // Nearer is better, and one already ahead is worth a long turn.
        const float score = d * (1.0f + Angle(to, forward) / 45.0f);
        if (score < bestScore) {
            bestScore = score;
            best = s.unit;
        }
    }
    return best;
}

bool BotPilotInput::OwnMissileInFlightAt(const SceneObject* target) const {
    Scene* scene = GetScene();
    if (!scene) return false;
    for (SceneObject* o : scene->FindObjectsWithTag("Missile")) {
        const Missile* m = o->GetComponent<Missile>();
        if (m && m->IsLaunched() && m->Owner() == GetObject() && m->AttackTarget() == target) return true;
    }
    return false;
}

void BotPilotInput::Fight(const Vector3& position, const Vector3& velocity, Vector3& desired, float& throttle) {
    const Vector3 forward = GetTransform()->Forward();
    SceneObject* locked = nullptr;
    if (m_Missiles && m_Missiles->CurrentAimMode() == FighterMissileSystem::AimMode::SingleTarget)
        locked = m_Missiles->singleTargetStateInfo.target;
    if (IsDead(locked) || !FindSeen(locked)) locked = nullptr;

    SceneObject* best = ChooseTarget(position, forward);
    m_Target = locked ? locked : best;
    const double now = Time::GameTime();
    // The missile system picked another target than the one worth chasing:
    // step its selection on, as a player taps "change target".
    if (locked && best && best != locked && m_Missiles && now - m_LastSwitchTime >= switchTargetInterval) {
        const auto& sight = m_Missiles->TargetInSightViewList();
        const Vector3 toLocked = locked->GetTransform()->Position() - position;
        const Vector3 toBest = best->GetTransform()->Position() - position;
        if (std::find(sight.begin(), sight.end(), best) != sight.end() &&
            Magnitude(toBest) < 0.5f * Magnitude(toLocked)) {
            m_LastSwitchTime = now;
            Press(ChangeTargetEvent);
        }
    }
    const Seen* seen = FindSeen(m_Target);
    if (!seen) {
        m_Target = nullptr;
        return;
    }

    const float speed = std::max(Magnitude(velocity), 1.0f);
    const Vector3 to = seen->position - position;
    const float distance = Magnitude(to);
    // The gun's lead point close in; further out the bot flies an intercept.
    const Vector3 gunPoint = bot::LeadPoint(position, seen->position, seen->velocity, m_BulletSpeed + speed);
    const Vector3 aim = distance < gunRange * 1.5f ? gunPoint : bot::LeadPoint(position, seen->position,
                                                                                seen->velocity, speed);
    desired = aim - position;
    if (distance < breakOffDistance) desired = forward + UP; // pass over it instead of into it

    const float closing = -Dot(seen->velocity - velocity, to / std::max(distance, 1e-3f));
    if (distance > 2500.0f) throttle = 1.0f;
    else if (distance < 900.0f && closing > 60.0f) throttle = -0.6f;
    else throttle = 0.4f;

    // Missiles: fire at a locked target, one at a time unless the last one
    // has been flying for a while.
    if (m_Missiles) {
        const auto& s = m_Missiles->singleTargetStateInfo;
        const bool lockedOn = m_Missiles->CurrentAimMode() == FighterMissileSystem::AimMode::SingleTarget &&
                              s.isTargetLocked && s.target == m_Target;
        const double since = now - m_LastLaunchTime;
        const bool again = m_LastLaunchTarget != m_Target || !OwnMissileInFlightAt(m_Target) ? since >= 1.0
                                                                                             : since >= missileInterval;
        if (lockedOn && again && (m_Missiles->generalMissileInfinite || m_Missiles->GeneralMissileCurrentNum() > 0)) {
            m_LastLaunchTime = now;
            m_LastLaunchTarget = m_Target;
            ++m_MissilesLaunched;
            Press(LaunchMissileEvent);
        }
    }

    // The gun: on the lead point, in range, and not running hot.
    if (m_Gun) {
        const float heat = m_Gun->maxHeat > 0.0f ? m_Gun->CurrentHeat() / m_Gun->maxHeat : 0.0f;
        if (heat >= gunHeatLimit || m_Gun->IsOverHeat()) m_GunCooling = true;
        else if (heat < 0.3f * gunHeatLimit) m_GunCooling = false;
        m_GunFiring = !m_GunCooling && distance < gunRange && Angle(gunPoint - position, forward) < gunAngle;
    }
}

void BotPilotInput::Update() {
    const float dt = Time::DeltaTime();
    m_GunFiring = false;
    // A watcher's keys still change the view and the map.
    if (Input::GetKeyDown(Key::V)) Press(ChangeCameraViewEvent);
    if (Input::GetKeyDown(Key::R)) Press(ChangeMapEvent);
    if (dt <= 0.0f) { // paused
        SafeEvent::Invoke(MachineGunEvent, false);
        return;
    }
    Observe(dt);

    Transform* t = GetTransform();
    const Vector3 position = t->Position();
    const Vector3 forward = t->Forward();
    const Vector3 velocity = m_Flight ? m_Flight->Get_Velocity_KMPH() / 3.6f : forward * 150.0f;
    const float speedKmh = Magnitude(velocity) * 3.6f;

    Vector3 desired = forward;
    float throttle = 0.3f;
    Vector3 threat, toCentre;
    if (GroundDanger(position, velocity)) {
        m_Mode = Mode::AvoidGround;
        desired = Heading(forward, 40.0f);
        throttle = 1.0f;
    } else if (IncomingMissile(position, threat)) {
        m_Mode = Mode::Evade;
        // Turn across the missile's path (the side nearer the nose), so it
        // must turn hardest to follow; dive a little when there is room.
        Vector3 side = Cross(UP, Horizontal(threat));
        if (Dot(side, forward) < 0.0f) side = -side;
        RaycastHit hit;
        const bool room =
            Physics::Raycast(position, -UP, hit, 50000.0f, GROUND_MASK, QueryTriggerInteraction::Ignore)
                ? hit.distance > minAltitude * 3.0f
                : true;
        desired = Heading(side, room ? -15.0f : 5.0f);
        throttle = 1.0f;
    } else if (OutsideArea(position, toCentre)) {
        m_Mode = Mode::ReturnToArea;
        desired = Heading(toCentre, 0.0f);
        throttle = 0.6f;
    } else {
        m_Mode = Mode::Attack;
        Fight(position, velocity, desired, throttle);
        if (!m_Target) {
            m_Mode = Mode::Patrol;
            RaycastHit hit;
            float height = patrolAltitude;
            if (Physics::Raycast(position, -UP, hit, 50000.0f, GROUND_MASK, QueryTriggerInteraction::Ignore))
                height = hit.distance;
            const float climb = std::clamp((patrolAltitude - height) / 1000.0f * 20.0f, -15.0f, 20.0f);
            Vector3 heading = forward;
            // Circle over the middle of the battle area when far from it.
            if (Alive(m_Area)) {
                const Vector3 c = m_Area->GetTransform()->Position() - position;
                if (Magnitude(Horizontal(c)) > 3000.0f) heading = c;
                else heading = Horizontal(forward) + Cross(UP, Horizontal(forward)) * 0.3f;
            }
            desired = Heading(heading, climb);
            throttle = 0.3f;
        }
    }
    if (speedKmh < 450.0f) throttle = 1.0f; // never run slow

    const float rollRate = m_Flight ? m_Flight->RotSpeed().z : 0.0f;
    const bot::StickCommand stick = bot::SteerTowards(t->Rotation(), desired, rollRate, steering);
    SetPitchInput(stick.pitch);
    SetYawInput(stick.yaw);
    SetRollInput(stick.roll);
    SetSpeedControlInput(std::clamp(throttle, -1.0f, 1.0f));
    SafeEvent::Invoke(MachineGunEvent, m_GunFiring);
}
