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
// The highest ground any area has is well below this (m): rays that look
// for the ground under a point start here.
constexpr float SKY = 20000.0f;
// Neutral throttle holds the cruising speed; full dry throttle aims at this.
constexpr float CRUISE_KMH = 600.0f;
constexpr float DRY_MAX_KMH = 1900.0f;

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

Vector3 Unit(const Vector3& v, const Vector3& fallback) {
    const float len = Magnitude(v);
    return len > 1e-4f && std::isfinite(len) ? v / len : fallback;
}

// A heading along `horizontal` climbing (or diving) by `climbDegrees`.
Vector3 Heading(const Vector3& horizontal, float climbDegrees) {
    const Vector3 h = Unit(Horizontal(horizontal), Vector3(0.0f, 0.0f, 1.0f));
    return h * std::cos(climbDegrees * DEG) + UP * std::sin(climbDegrees * DEG);
}

// The throttle that makes the jet settle near `wanted` km/h, pushing
// harder the further it is from it; below cruising speed that means the
// air brake.
float ThrottleFor(float wanted, float speedKmh) {
    const float hold = wanted >= CRUISE_KMH ? (wanted - CRUISE_KMH) / (DRY_MAX_KMH - CRUISE_KMH)
                                            : (wanted - CRUISE_KMH) / CRUISE_KMH;
    return std::clamp(hold + (wanted - speedKmh) / 250.0f, -1.0f, 1.0f);
}

} // namespace

const char* BotPilotInput::ModeName(Mode mode) {
    switch (mode) {
    case Mode::Attack: return "Attack";
    case Mode::Evade: return "Evade";
    case Mode::AvoidGround: return "AvoidGround";
    case Mode::ReturnToArea: return "ReturnToArea";
    case Mode::AvoidCollision: return "AvoidCollision";
    default: return "Patrol";
    }
}

void BotPilotInput::Fields(FieldVisitor& v) {
    Field(v, "minAltitude", minAltitude);
    Field(v, "groundLookAheadSeconds", groundLookAheadSeconds);
    Field(v, "patrolAltitude", patrolAltitude);
    Field(v, "battleAreaMargin", battleAreaMargin);
    Field(v, "evadeDistance", evadeDistance);
    Field(v, "evadeTime", evadeTime);
    Field(v, "gunRange", gunRange);
    Field(v, "gunAngle", gunAngle);
    Field(v, "gunHeatLimit", gunHeatLimit);
    Field(v, "missileMinRange", missileMinRange);
    Field(v, "missileRange", missileRange);
    Field(v, "missileChaseRange", missileChaseRange);
    Field(v, "missileAngle", missileAngle);
    Field(v, "missileInterval", missileInterval);
    Field(v, "switchTargetInterval", switchTargetInterval);
    Field(v, "collisionDistance", collisionDistance);
    Field(v, "collisionTime", collisionTime);
    Field(v, "minFightSpeed", minFightSpeed);
    Field(v, "fightSpeed", fightSpeed);
    Field(v, "standOffDistance", standOffDistance);
    Field(v, "holdFire", holdFire);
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
    if (m_Missiles && Alive(m_Missiles->generalMisslePrefab))
        if (const Missile* m = m_Missiles->generalMisslePrefab->GetObject()->GetComponent<Missile>())
            m_MissileDamage = m->hitAttackTargetDamage;
}

void BotPilotInput::Press(CallbackList<>& event) { SafeEvent::Invoke(event); }

// Remembers where each aircraft around was, so that their velocities can be
// read from how far they moved, as a pilot judges another's motion. Friends
// are watched too: flying into one costs as much as flying into an enemy.
void BotPilotInput::Observe(float dt) {
    m_Before.swap(m_Seen);
    m_Seen.clear();
    Scene* scene = GetScene();
    if (!scene) return;
    static const std::vector<std::string> FALLBACK_TARGETS = {"Enemy"};
    static const std::vector<std::string> FALLBACK_FRIENDS = {"Ally"};
    const bool haveSystem = m_Missiles != nullptr && Alive(m_Missiles);
    const std::vector<std::string>& hostile =
        haveSystem && !m_Missiles->targetTagArray.empty() ? m_Missiles->targetTagArray : FALLBACK_TARGETS;
    const std::vector<std::string>& friendly =
        haveSystem && !m_Missiles->allyTagArray.empty() ? m_Missiles->allyTagArray : FALLBACK_FRIENDS;
    auto look = [&](const std::vector<std::string>& tags, bool isHostile) {
        for (const std::string& tag : tags) {
            for (SceneObject* unit : scene->FindObjectsWithTag(tag)) {
                if (unit == GetObject() || IsDead(unit) || FindSeen(unit)) continue;
                Seen s;
                s.unit = unit;
                s.hostile = isHostile;
                s.position = unit->GetTransform()->Position();
                for (const Seen& b : m_Before)
                    if (b.unit == unit && dt > 0.0f) s.velocity = (s.position - b.position) / dt;
                m_Seen.push_back(s);
            }
        }
    };
    look(hostile, true);
    look(friendly, false);
}

const BotPilotInput::Seen* BotPilotInput::FindSeen(const SceneObject* unit) const {
    if (!unit) return nullptr;
    for (const Seen& s : m_Seen)
        if (s.unit == unit) return &s;
    return nullptr;
}

// Height of `point` above the ground under it (infinite over no ground).
float BotPilotInput::HeightAt(const Vector3& point) const {
    RaycastHit hit;
    const Vector3 from(point.x, SKY, point.z);
    if (!Physics::Raycast(from, -UP, hit, 2.0f * SKY, GROUND_MASK, QueryTriggerInteraction::Ignore))
        return std::numeric_limits<float>::infinity();
    return point.y - (SKY - hit.distance);
}

bool BotPilotInput::GroundDanger(const Vector3& position, const Vector3& velocity) const {
    const float height = HeightAt(position);
    // Once pulling out, climb well clear before doing anything else.
    if (m_Mode == Mode::AvoidGround) return height < minAltitude * 1.6f || velocity.y < 0.0f;
    if (height < minAltitude) return true;
    const float speed = Magnitude(velocity);
    if (speed < 1.0f) return false;
    const float ahead = std::max(groundLookAheadSeconds, 0.5f);
    RaycastHit hit;
    if (Physics::Raycast(position, velocity / speed, hit, speed * ahead, GROUND_MASK, QueryTriggerInteraction::Ignore))
        return true;
    // Where the flight path goes, the ground must stay a safe way below.
    for (int i = 1; i <= 4; ++i) {
        const float t = ahead * static_cast<float>(i) / 4.0f;
        if (HeightAt(position + velocity * t) < minAltitude * 0.5f) return true;
    }
    return false;
}

// Another aircraft that would pass too close soon: `escape` is the way out.
bool BotPilotInput::Collision(const Vector3& position, const Vector3& velocity, Vector3& escape) const {
    float soonest = collisionTime;
    bool found = false;
    for (const Seen& s : m_Seen) {
        const Vector3 r = s.position - position;
        if (Magnitude(r) > 3000.0f) continue;
        const Vector3 rv = s.velocity - velocity;
        const float vv = Dot(rv, rv);
        // Sitting behind one at its own speed is a gun run, not a collision,
        // until it gets really close.
        if (vv < 1.0f || (vv < 15.0f * 15.0f && Magnitude(r) > 0.6f * collisionDistance)) continue;
        const float t = -Dot(r, rv) / vv;
        if (t < 0.0f || t > soonest) continue;
        const Vector3 miss = r + rv * t; // where it will be from us at the closest point
        const float d = Magnitude(miss);
        if (d >= collisionDistance) continue;
        soonest = t;
        found = true;
        // Any way across the relative motion opens the gap; pulling (the
        // way the canopy points) is the quickest, unless it steers into it.
        const Vector3 across = Unit(-miss, GetTransform()->Up());
        Vector3 lift = GetTransform()->Up();
        lift = Unit(lift - rv * (Dot(lift, rv) / vv), across);
        escape = d < 0.4f * collisionDistance || Dot(lift, across) > 0.0f ? lift : across;
    }
    return found;
}

bool BotPilotInput::IncomingMissile(const Vector3& position, const Vector3& velocity, Threat& threat) const {
    Scene* scene = GetScene();
    if (!scene) return false;
    bool found = false;
    for (SceneObject* o : scene->FindObjectsWithTag("Missile")) {
        const Missile* m = o->GetComponent<Missile>();
        if (!m || !m->IsLaunched() || m->Owner() == GetObject() || m->AttackTarget() != GetObject()) continue;
        // A seeker that has lost the aircraft flies on straight: no threat.
        if (m->IsActivated() && !m->AttackTargetTracking() &&
            Time::GameTime() - m->ActivateTime() > static_cast<double>(m->trackDelay) + 0.1)
            continue;
        Threat t;
        t.position = o->GetTransform()->Position();
        t.velocity = o->GetTransform()->Forward() * m->MissileSpeed();
        const Vector3 r = position - t.position;
        t.distance = Magnitude(r);
        const float closing = Dot(t.velocity - velocity, r / std::max(t.distance, 1e-3f));
        if (closing <= 1.0f) continue; // it cannot catch up
        t.timeToGo = t.distance / closing;
        if (!found || t.timeToGo < threat.timeToGo) threat = t;
        found = true;
    }
    return found;
}

// Turn across the missile's line of sight, the way that needs the least
// turning: its seeker then has to swing fastest to follow.
Vector3 BotPilotInput::Beam(const Vector3& position, const Vector3& velocity, const Threat& threat) const {
    const Vector3 los = Unit(position - threat.position, GetTransform()->Forward());
    const float speed = std::max(Magnitude(velocity), 1.0f);
    Vector3 across = velocity - los * Dot(velocity, los);
    if (Magnitude(across) < 0.3f * speed) {
        // Head-on or tail-on: pull the way the canopy points.
        const Vector3 up = GetTransform()->Up();
        across = up - los * Dot(up, los);
    }
    across = Unit(across, GetTransform()->Right());
    // Stay about level: diving costs height that the next fight needs.
    const float height = HeightAt(position);
    const float lowest = height < minAltitude * 3.0f ? 0.1f : -0.25f;
    across.y = std::clamp(across.y, lowest, 0.35f);
    return Unit(across, GetTransform()->Forward());
}

bool BotPilotInput::OutsideArea(const Vector3& position, const Vector3& velocity, Vector3& toCentre) const {
    if (!Alive(m_Area) || !m_Area->GetObject()->ActiveInHierarchy()) return false;
    const Vector3 centre = m_Area->GetTransform()->Position();
    const float share = std::clamp(battleAreaMargin, 0.1f, 1.0f);
    const float halfW = 0.5f * m_Area->validBattleAreaWidth;
    const float halfL = 0.5f * m_Area->validBattleAreaLength;
    toCentre = centre - position;
    if (m_Mode == Mode::ReturnToArea) {
        // Keep going until well in and heading further in.
        const Vector3 d = position - centre;
        const bool wellIn = std::fabs(d.x) <= halfW * share * 0.85f && std::fabs(d.z) <= halfL * share * 0.85f;
        return !wellIn || Dot(Horizontal(velocity), Horizontal(toCentre)) < 0.0f;
    }
    // Turn back before the limit, judged by where the jet will be a few
    // seconds on, so that a fast jet starts its turn in time.
    const Vector3 d = position + velocity * 3.0f - centre;
    return std::fabs(d.x) > halfW * share || std::fabs(d.z) > halfL * share;
}

const BotPilotInput::Seen* BotPilotInput::ChooseTarget(const Vector3& position, const Vector3& forward) const {
    const Seen* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (const Seen& s : m_Seen) {
        if (!s.hostile) continue;
        const Vector3 to = s.position - position;
        const float d = Magnitude(to);
        // Nearer is better, and one already ahead is worth a long turn.
        float score = d * (1.0f + Angle(to, forward) / 60.0f);
        // One pointing its nose at us close in is the one to deal with.
        if (d < 2500.0f && Angle(s.velocity, -to) < 20.0f) score *= 0.7f;
        if (s.unit == m_Target) score *= 0.8f; // some loyalty, so it does not dither
        // One out at the edge of the battle area is for later: it comes back in.
        if (Alive(m_Area)) {
            const Vector3 d = s.position - m_Area->GetTransform()->Position();
            if (std::fabs(d.x) > 0.45f * m_Area->validBattleAreaWidth ||
                std::fabs(d.z) > 0.45f * m_Area->validBattleAreaLength)
                score *= 2.0f;
        }
        if (score < bestScore) {
            bestScore = score;
            best = &s;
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

namespace {
int32_t LoadedMounts(const std::vector<FighterMissileSystem::MissileInfo>& mounts) {
    int32_t n = 0;
    for (const auto& m : mounts)
        if (Alive(m.MissileGameObject)) ++n;
    return n;
}
} // namespace

void BotPilotInput::ChooseMissileKind(double now) {
    if (!m_Missiles || !Alive(m_Missiles) || now - m_LastKindSwitchTime < 1.5) return;
    const FighterMissileSystem& ms = *m_Missiles;
    const bool generalReady = LoadedMounts(ms.generalMissileInfoArray) > 0 &&
                              (ms.generalMissileInfinite || ms.GeneralMissileCurrentNum() > 0);
    const bool salvoReady = LoadedMounts(ms.specialMissileInfoArray) >= 2 &&
                            (ms.specialMissileInfinite || ms.SpecialMissileCurrentNum() > 0);
    // The single missiles first; while their mounts reload, a salvo from
    // the bay; back to the singles once the salvo is gone.
    const bool single = ms.CurrentAimMode() == FighterMissileSystem::AimMode::SingleTarget;
    if ((single && !generalReady && salvoReady) || (!single && !salvoReady)) {
        m_LastKindSwitchTime = now;
        Press(ChangeMissileTypeEvent);
    }
}

void BotPilotInput::FireMissile(const Seen& target, const Vector3& position, const Vector3& forward, double now) {
    if (!m_Missiles || !Alive(m_Missiles)) return;
    const Vector3 to = target.position - position;
    const float distance = Magnitude(to);
    // A missile at full speed turns wide: beyond a short range it only
    // meets a target that flies at it.
    const bool headOn = Angle(target.velocity, -to) < 30.0f;
    const float range = headOn ? missileRange : missileChaseRange;
    if (distance > range || distance < missileMinRange || Angle(to, forward) > missileAngle) return;
    if (m_Missiles->CurrentAimMode() == FighterMissileSystem::AimMode::MultiTarget) {
        // The salvo goes once the bay has locked on what the bot is after.
        const auto& slots = m_Missiles->multiTargetStateInfo.targetStateInfoArray;
        const bool locked = std::any_of(slots.begin(), slots.end(), [&](const auto& slot) {
            return slot.IsLocked() && slot.currentTarget == target.unit;
        });
        if (!locked || now - m_LastLaunchTime < 0.6) return;
        m_LastLaunchTime = now;
        m_LastLaunchTarget = target.unit;
        ++m_MissilesLaunched;
        Press(LaunchMissileEvent);
        return;
    }
    const auto& s = m_Missiles->singleTargetStateInfo;
    if (!s.isTargetLocked || s.target != target.unit) return;
    if (!m_Missiles->generalMissileInfinite && m_Missiles->GeneralMissileCurrentNum() <= 0) return;
    // One at a time at a target while the last one may still get there,
    // unless one hit cannot bring it down: then a pair.
    const LifeSystem* life = target.unit->GetComponent<LifeSystem>();
    const bool tough = life != nullptr && life->LifeCurrent() > m_MissileDamage;
    const double since = now - m_LastLaunchTime;
    bool again = since >= 0.6;
    if (m_LastLaunchTarget == target.unit && OwnMissileInFlightAt(target.unit))
        again = tough && distance > 1200.0f ? since >= 0.8 : since >= missileInterval;
    if (!again) return;
    m_LastLaunchTime = now;
    m_LastLaunchTarget = target.unit;
    ++m_MissilesLaunched;
    Press(LaunchMissileEvent);
}

void BotPilotInput::FireGun(const Seen& target, const Vector3& position, const Vector3& forward,
                            const Vector3& gunPoint) {
    if (!m_Gun || !Alive(m_Gun)) return;
    const float heat = m_Gun->maxHeat > 0.0f ? m_Gun->CurrentHeat() / m_Gun->maxHeat : 0.0f;
    if (heat >= gunHeatLimit || m_Gun->IsOverHeat()) m_GunCooling = true;
    else if (heat < 0.3f * gunHeatLimit) m_GunCooling = false;
    const float distance = Distance(target.position, position);
    // A wider cone close in, where the target fills more of the sight.
    const float cone = distance < 0.4f * gunRange ? gunAngle * 1.8f : gunAngle;
    m_GunFiring = !m_GunCooling && distance < gunRange && Angle(gunPoint - position, forward) < cone;
}

void BotPilotInput::Fight(const Vector3& position, const Vector3& velocity, Vector3& desired, float& throttle) {
    const Vector3 forward = GetTransform()->Forward();
    const double now = Time::GameTime();
    const Seen* best = ChooseTarget(position, forward);
    if (!best) {
        m_Target = nullptr;
        return;
    }
    // The missile system's selection: attack it when it is about as good a
    // choice, else step the selection on, as a player taps "change target".
    const Seen* selected = nullptr;
    if (m_Missiles && Alive(m_Missiles) &&
        m_Missiles->CurrentAimMode() == FighterMissileSystem::AimMode::SingleTarget)
        selected = FindSeen(m_Missiles->singleTargetStateInfo.target);
    if (selected && !selected->hostile) selected = nullptr;
    const Seen* chase = best;
    if (selected && selected != best) {
        const float dSel = Distance(selected->position, position), dBest = Distance(best->position, position);
        if (dSel < 1.4f * dBest) {
            chase = selected;
        } else if (now - m_LastSwitchTime >= switchTargetInterval) {
            const auto& sight = m_Missiles->TargetInSightViewList();
            if (std::find(sight.begin(), sight.end(), best->unit) != sight.end()) {
                m_LastSwitchTime = now;
                Press(ChangeTargetEvent);
            }
        }
    }
    m_Target = chase->unit;

    const float speed = std::max(Magnitude(velocity), 1.0f);
    const float speedKmh = speed * 3.6f;
    const Vector3 to = chase->position - position;
    const float distance = Magnitude(to);
    const Vector3 gunPoint = bot::LeadPoint(position, chase->position, chase->velocity, m_BulletSpeed + speed);
    // Far out it flies an intercept; at missile range it keeps the nose on
    // the target so that the lock holds; close in it pulls the gun's lead.
    Vector3 aim = chase->position;
    if (distance > 2500.0f) aim = bot::LeadPoint(position, chase->position, chase->velocity, speed);
    else if (distance < gunRange) aim = gunPoint;
    desired = KeepClearOfGround(position, aim - position);

    // Speed: fast to close in; behind a target it settles some way back at
    // about the target's speed, where a missile has room to guide and the
    // gun is in reach, instead of overshooting into a scissors.
    const float targetKmh = Magnitude(chase->velocity) * 3.6f;
    const bool comingAtUs = Dot(chase->velocity, -to) > 0.5f * Magnitude(chase->velocity) * distance;
    float wanted = fightSpeed;
    if (!comingAtUs)
        wanted = std::max(minFightSpeed, targetKmh + std::clamp((distance - standOffDistance) * 0.25f, -300.0f, 700.0f));
    throttle = wanted > DRY_MAX_KMH ? 1.0f : ThrottleFor(wanted, speedKmh);

    if (holdFire) return;
    ChooseMissileKind(now);
    FireMissile(*chase, position, forward, now);
}

// Never dive a fight into the ground: the lower, the shallower.
Vector3 BotPilotInput::KeepClearOfGround(const Vector3& position, const Vector3& desired) const {
    Vector3 d = Unit(desired, GetTransform()->Forward());
    if (d.y >= 0.0f) return d;
    const float height = HeightAt(position);
    if (!std::isfinite(height)) return d;
    const float room = std::clamp((height - minAltitude) / (2.0f * minAltitude), 0.0f, 1.0f);
    const float steepest = -std::sin(room * 45.0f * DEG);
    if (d.y < steepest) {
        const Vector3 h = Unit(Horizontal(d), Horizontal(GetTransform()->Forward()));
        d = h * std::sqrt(1.0f - steepest * steepest) + UP * steepest;
    }
    return d;
}

Vector3 BotPilotInput::Patrol(const Vector3& position, const Vector3& forward) const {
    float height = HeightAt(position);
    if (!std::isfinite(height)) height = patrolAltitude;
    const float climb = std::clamp((patrolAltitude - height) / 1000.0f * 20.0f, -15.0f, 20.0f);
    Vector3 heading = forward;
    // Circle over the middle of the battle area when far from it.
    if (Alive(m_Area)) {
        const Vector3 c = m_Area->GetTransform()->Position() - position;
        if (Magnitude(Horizontal(c)) > 3000.0f) heading = c;
        else heading = Horizontal(forward) + Cross(UP, Horizontal(forward)) * 0.3f;
    }
    return Heading(heading, climb);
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
    Vector3 escape, toCentre;
    Threat missile;
    const bool incoming = IncomingMissile(position, velocity, missile);
    const bool hasFight = std::any_of(m_Seen.begin(), m_Seen.end(), [](const Seen& s) { return s.hostile; });
    if (GroundDanger(position, velocity)) {
        m_Mode = Mode::AvoidGround;
        // Steeper when a slope ahead is higher than a normal climb clears.
        RaycastHit hit;
        const float speed = std::max(Magnitude(velocity), 100.0f);
        desired = Heading(forward, 35.0f);
        if (Physics::Raycast(position, desired, hit, speed * groundLookAheadSeconds, GROUND_MASK,
                             QueryTriggerInteraction::Ignore))
            desired = Heading(forward, 60.0f);
        throttle = 1.0f;
    } else if (Collision(position, velocity, escape)) {
        m_Mode = Mode::AvoidCollision;
        desired = forward + escape * 2.0f;
        throttle = 1.0f;
    } else if (incoming && (missile.timeToGo < evadeTime || (!hasFight && missile.distance < evadeDistance))) {
        m_Mode = Mode::Evade;
        desired = Beam(position, velocity, missile);
        throttle = 1.0f;
    } else if (OutsideArea(position, velocity, toCentre)) {
        m_Mode = Mode::ReturnToArea;
        desired = Heading(toCentre, 0.0f);
        throttle = 0.6f;
    } else {
        m_Mode = Mode::Attack;
        Fight(position, velocity, desired, throttle);
        if (!m_Target) {
            m_Mode = Mode::Patrol;
            desired = Patrol(position, forward);
            throttle = ThrottleFor(fightSpeed * 0.8f, speedKmh);
        }
    }
    if (speedKmh < minFightSpeed * 0.8f) throttle = 1.0f; // never run slow
    // Whatever it is doing, a target in the gun's sight gets a burst.
    if (const Seen* target = FindSeen(m_Target); target && target->hostile && !holdFire) {
        const float speed = std::max(Magnitude(velocity), 1.0f);
        FireGun(*target, position, forward,
                bot::LeadPoint(position, target->position, target->velocity, m_BulletSpeed + speed));
    }

    const float rollRate = m_Flight ? m_Flight->RotSpeed().z : 0.0f;
    const bot::StickCommand stick = bot::SteerTowards(t->Rotation(), desired, rollRate, steering);
    SetPitchInput(stick.pitch);
    SetYawInput(stick.yaw);
    SetRollInput(stick.roll);
    SetSpeedControlInput(std::clamp(throttle, -1.0f, 1.0f));
    SafeEvent::Invoke(MachineGunEvent, m_GunFiring);
}
