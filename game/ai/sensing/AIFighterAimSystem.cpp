/*
 * Gives an AI fighter one attack target and tells which weapons can bear on it. Every update
 * refills the list of tagged objects inside the sight cone, picks one by a kept index if no target
 * is held, then measures the held target and sets or clears its two range flags. A target that
 * fails the measurement is dropped, and a replacement is picked on the following update.
 * ResetSettings works out the half angles, so it has to run before the first step for the
 * template's angles to count.
 */
#include "game/ai/sensing/AIFighterAimSystem.h"

#include "game/ai/sensing/AngleWithin.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

using engine::SceneObject;
using engine::Vector3;

void AIFighterAimSystem::SingleTargetStateInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "target", target);
    engine::Field(v, "isTargetInFireGunRange", isTargetInFireGunRange);
    engine::Field(v, "isTargetInMissileAttackRange", isTargetInMissileAttackRange);
    engine::Field(v, "currentTargetIndex", currentTargetIndex);
}

void AIFighterAimSystem::Fields(engine::FieldVisitor& v) {
    Field(v, "aimSystemTransform", aimSystemTransform);
    Field(v, "sightViewDistance", sightViewDistance);
    Field(v, "attackViewDistance", attackViewDistance);
    Field(v, "attackBestDistance", attackBestDistance);
    Field(v, "avoidCollideWithTargetDistance", avoidCollideWithTargetDistance);
    Field(v, "fieldOfView", fieldOfView);
    Field(v, "fireGunFieldOfView", fireGunFieldOfView);
    Field(v, "attackTargetTagArray", attackTargetTagArray);
    Field(v, "singleTargetStateInfo", singleTargetStateInfo);
}

void AIFighterAimSystem::OnEnable() {
    // A fighter taken again from its pool starts with a clean picture.
    if (m_HasBeenInit) ResetSettings();
}

void AIFighterAimSystem::Start() {
    ResetSettings();
    m_HasBeenInit = true;
}

void AIFighterAimSystem::Update() { AimStep(); }

void AIFighterAimSystem::ResetSettings() {
    // The settings are full cone angles while the tests measure from the axis, so 120 degrees
    // becomes a limit of 60 to either side. A later change to fieldOfView has no effect until this
    // runs again.
    m_HalfFieldOfView = fieldOfView * 0.5f;
    m_FireGunHalfFieldOfView = fireGunFieldOfView * 0.5f;
    m_AttackTargetInSightViewList.clear();
    singleTargetStateInfo = SingleTargetStateInfo{};
}

// currentTargetIndex is left alone, so the next pick resumes from the same place in the list.
void AIFighterAimSystem::UnlockSingleTarget() {
    singleTargetStateInfo.target = nullptr;
    singleTargetStateInfo.isTargetInFireGunRange = false;
    singleTargetStateInfo.isTargetInMissileAttackRange = false;
}

// Works on the list of the last step and only moves the index; the next AimStep fills in the
// target. With three objects seen and index 2, the index wraps to 0; with one seen, the same
// object is picked again.
void AIFighterAimSystem::SwitchTarget() {
    UnlockSingleTarget();
    if (!m_AttackTargetInSightViewList.empty()) {
        const int32_t n = static_cast<int32_t>(m_AttackTargetInSightViewList.size());
        int32_t i = singleTargetStateInfo.currentTargetIndex % n;
        if (i < 0) i += n;
        singleTargetStateInfo.currentTargetIndex = (i + 1) % n;
    }
}

engine::Transform* AIFighterAimSystem::AimTransform() {
    if (aimSystemTransform) return aimSystemTransform;
    if (!m_ReportedMissingAimTransform) {
        m_ReportedMissingAimTransform = true;
        engine::Log::Warning("AIFighterAimSystem on {0}: no aimSystemTransform set, aiming from the fighter itself",
                             Name());
    }
    return GetTransform();
}

void AIFighterAimSystem::AimStep() {
    engine::Transform* aim = AimTransform();
    const Vector3 a = aim->Position();
    const Vector3 f = aim->Forward();
    engine::Transform* own = GetTransform();
    engine::Scene* scene = GetScene();
    SingleTargetStateInfo& info = singleTargetStateInfo;

    // 1. What is in sight this frame (never the fighter itself or its parts).
    m_AttackTargetInSightViewList.clear();
    if (scene) {
        const ai_sensing::AngleLimit inView(m_HalfFieldOfView);
        for (const std::string& tag : attackTargetTagArray) {
            for (SceneObject* o : scene->FindObjectsWithTag(tag)) {
                if (!engine::Alive(o) || !o->ActiveInHierarchy()) continue;
                if (o->GetTransform()->IsChildOf(own)) continue;
                const Vector3 p = o->GetTransform()->Position();
                if (engine::Distance(p, a) <= sightViewDistance && inView.Contains(p - a, f))
                    m_AttackTargetInSightViewList.push_back(o);
            }
        }
    }

    // 2. Pick a new target by the kept index when there is none.
    if (m_AttackTargetInSightViewList.empty()) {
        UnlockSingleTarget();
        info.currentTargetIndex = 0;
    } else if (!engine::Alive(info.target)) {
        const int32_t n = static_cast<int32_t>(m_AttackTargetInSightViewList.size());
        // The list may have shrunk since the index was set: index 4 with three seen gives 1. C++
        // keeps the sign in a remainder, so a negative index such as -1 is lifted to 2.
        int32_t i = info.currentTargetIndex % n;
        if (i < 0) i += n;
        info.currentTargetIndex = i;
        info.target = m_AttackTargetInSightViewList[static_cast<size_t>(i)];
    }

    // 3./4. Keep the target while it is active, in the cone and within sight.
    if (!engine::Alive(info.target) || !info.target->ActiveInHierarchy()) {
        UnlockSingleTarget();
        return;
    }
    // The held target is measured afresh, a new pick included. With the default settings, one 400
    // m away and 2 degrees off the axis sets both flags, at 30 degrees off only the missile flag,
    // and at 700 m it is kept with neither.
    const Vector3 p = info.target->GetTransform()->Position();
    const float angle = engine::Angle(p - a, f);
    const float range = engine::Distance(p, a);
    if (angle <= m_HalfFieldOfView && range <= attackViewDistance) {
        info.isTargetInMissileAttackRange = true;
        info.isTargetInFireGunRange = angle <= m_FireGunHalfFieldOfView;
    } else if (angle <= m_HalfFieldOfView && range <= sightViewDistance) {
        info.isTargetInMissileAttackRange = false;
        info.isTargetInFireGunRange = false;
    } else {
        UnlockSingleTarget();
    }
}
