/*
 * Searches the scene once per frame for units in the aim cone, picks what to attack and carries
 * locks from one frame to the next. Start builds the state; after that Update runs the aim pass
 * for the current mode, then that mode's HUD drawing, then the missile update. The aim pass
 * refills the sight lists and names the wanted targets, and the lock methods turn a wanted target
 * into a locked one once the HUD cursor reaches it. Switching target or missile kind drops the
 * locks and changes an index or the mode, leaving the new choice to the next aim pass.
 */
#include "game/weapons/FighterMissileSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/aircraft/animation/FighterAnimationSystem.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"

using engine::SceneObject;
using engine::Vector3;

namespace {
// Target pointers are kept across frames, so a unit may be destroyed or switched off in between;
// both count as gone. The Alive test must come first because the second test dereferences the
// pointer.
bool Present(const SceneObject* o) { return engine::Alive(o) && o->ActiveInHierarchy(); }
} // namespace

// ---- lifecycle -------------------------------------------------------------

void FighterMissileSystem::Start() {
    InitializeAimSystem();
    InitializeMissileSystem();
    m_IsSetUp = true;
}

void FighterMissileSystem::InitializeAimSystem() {
    m_CurrentAimMode = AimMode::SingleTarget;
    // fieldOfView is the full opening of the cone, while IsInCone measures from the centre line:
    // 60 gives a limit of 30 to either side. A later change to fieldOfView has no effect on the
    // cone until this runs again.
    m_HalfFieldOfView = fieldOfView * 0.5f;
    m_AllyInSightViewList.clear();
    m_TargetInSightViewList.clear();
    m_TargetInAttackViewList.clear();
    m_TargetList.clear();
    singleTargetStateInfo = SingleTargetStateInfo{};
    // One lock slot per special missile mount, so the mount list must be filled in before Start.
    multiTargetStateInfo = MultiTargetStateInfo(static_cast<int32_t>(specialMissileInfoArray.size()));
    InitializeHUD();
    // The general kind goes first: its panels show, the multi-target ones hide.
    ShowAimMultiTargetUIPanel(false);
    // The panels are set directly instead of through ApplyMissileTypePanels, which would also
    // enable the general missile's switch sound at start-up.
    if (engine::Alive(generalMissileUIPanel)) generalMissileUIPanel->SetActive(true);
    if (engine::Alive(specialMissileUIPanel)) specialMissileUIPanel->SetActive(false);
}

void FighterMissileSystem::FixedUpdate() {
    const float dt = engine::Time::DeltaTime();
    const Vector3 position = GetTransform()->Position();
    // With a zero time step the division is skipped and the last velocity stays. Moving 5 units in
    // a 0.02 s step gives 250 units per second.
    if (dt > 0.0f) m_FighterCurrentVelocity = (position - m_FighterPreviousFramePos) / dt;
    m_FighterPreviousFramePos = position;
}

void FighterMissileSystem::Update() {
    if (!m_IsSetUp) return;
    // Aiming comes before drawing so that the HUD works from this frame's lists and targets.
    // MissileUpdate runs in both modes, so it does not depend on which kind is selected.
    if (m_CurrentAimMode == AimMode::SingleTarget) {
        AimSingleTarget();
        DrawAimSingleTargetUI();
    } else {
        AimMultiTarget();
        DrawAimMultiTargetUI();
    }
    MissileUpdate();
}

// ---- target search ---------------------------------------------------------

bool FighterMissileSystem::IsInCone(const Vector3& position) const {
    if (!engine::Alive(aimSystemTransform ? aimSystemTransform->GetObject() : nullptr)) return false;
    const Vector3 toUnit = position - aimSystemTransform->Position();
    // The limit itself counts as inside. Distance plays no part here; callers check it separately.
    return engine::Angle(toUnit, aimSystemTransform->Forward()) <= m_HalfFieldOfView;
}

float FighterMissileSystem::DistanceFromAim(const Vector3& position) const {
    if (!aimSystemTransform) return engine::Distance(position, GetTransform()->Position());
    return engine::Distance(position, aimSystemTransform->Position());
}

void FighterMissileSystem::CollectUnits(const std::vector<std::string>& tags, std::vector<SceneObject*>& list) {
    list.clear();
    engine::Scene* scene = GetScene();
    if (!scene) return;
    for (const std::string& tag : tags) {
        const std::vector<SceneObject*>& found = scene->FindObjectsWithTag(tag);
        for (size_t i = 0; i < found.size(); ++i) {
            SceneObject* unit = found[i];
            // The aircraft may carry one of the searched tags itself, so it has to be left out or
            // it could become its own target.
            if (unit == GetObject() || !Present(unit)) continue;
            const Vector3 position = unit->GetTransform()->Position();
            // A unit that is present but out of view gives up its HUD marker right here, during
            // the search. List order follows the tags and then the scene's own order, and that is
            // the order currentTargetIndex counts in.
            if (IsInCone(position) && DistanceFromAim(position) <= sightViewDistance) list.push_back(unit);
            else ClearGameObjectCorrespondingUIItem(unit);
        }
    }
}

// Keeps one selected target until it leaves the sight cone, disappears or is switched away.
// Whichever path is taken, AttackTargetEvent is raised once per call, with null when nothing is
// selected.
void FighterMissileSystem::AimSingleTarget() {
    CollectUnits(allyTagArray, m_AllyInSightViewList);
    CollectUnits(targetTagArray, m_TargetInSightViewList);
    SingleTargetStateInfo& s = singleTargetStateInfo;
    if (m_TargetInSightViewList.empty()) {
        UnlockSingleTarget();
        s.currentTargetIndex = 0;
    } else if (!s.isSelectTarget) {
        const int32_t size = static_cast<int32_t>(m_TargetInSightViewList.size());
        // The list may have shrunk since the index was stored, so it is wrapped into range: index
        // 4 with 3 targets becomes 1, and -1 would become 2. From here on the target is followed
        // by pointer, so a reordered list does not change the selection.
        s.currentTargetIndex = ((s.currentTargetIndex % size) + size) % size;
        s.target = m_TargetInSightViewList[static_cast<size_t>(s.currentTargetIndex)];
        s.isSelectTarget = true;
    }
    if (Present(s.target)) {
        const Vector3 position = s.target->GetTransform()->Position();
        const bool inCone = IsInCone(position);
        const float distance = DistanceFromAim(position);
        // The target is measured again because it was chosen in an earlier frame and may have
        // moved. Within attack range an existing lock is left alone, so it carries on through this
        // early return.
        if (inCone && distance <= attackViewDistance) {
            s.isTargetInAttackRange = true;
            m_CurrentAttackTarget = s.target;
            engine::SafeEvent::Invoke(AttackTargetEvent, s.target);
            return;
        }
        if (!inCone || distance > sightViewDistance) {
            UnlockSingleTarget();
        } else {
            // Between attack and sight distance the target stays selected but loses its lock, and
            // the cursor must reach it again once it is back in range.
            s.isTargetInAttackRange = false;
            s.isTargetLocked = false;
            SetLockTone(false);
        }
    } else {
        UnlockSingleTarget();
    }
    m_CurrentAttackTarget = s.target;
    engine::SafeEvent::Invoke(AttackTargetEvent, s.target);
}

void FighterMissileSystem::AimMultiTarget() {
    CollectUnits(allyTagArray, m_AllyInSightViewList);
    m_TargetInSightViewList.clear();
    m_TargetInAttackViewList.clear();
    m_TargetList.clear();
    // This does not go through CollectUnits because the distance is needed twice: a unit in sight
    // goes in the first list and, if close enough, in the attack list too. The attack list is
    // therefore a subset of the sight list.
    if (engine::Scene* scene = GetScene()) {
        for (const std::string& tag : targetTagArray) {
            const std::vector<SceneObject*>& found = scene->FindObjectsWithTag(tag);
            for (size_t i = 0; i < found.size(); ++i) {
                SceneObject* unit = found[i];
                if (unit == GetObject() || !Present(unit)) continue;
                const Vector3 position = unit->GetTransform()->Position();
                const float distance = DistanceFromAim(position);
                if (IsInCone(position) && distance <= sightViewDistance) {
                    m_TargetInSightViewList.push_back(unit);
                    if (distance <= attackViewDistance) m_TargetInAttackViewList.push_back(unit);
                } else {
                    ClearGameObjectCorrespondingUIItem(unit);
                }
            }
        }
    }

    MultiTargetStateInfo& m = multiTargetStateInfo;
    SceneObject* attackTarget = nullptr;
    const int32_t count = static_cast<int32_t>(m_TargetInAttackViewList.size());
    if (count > 0) {
        m.selectTargetStartIndex = ((m.selectTargetStartIndex % count) + count) % count;
        const Vector3 own = GetTransform()->Position();
        float farthest = -1.0f;
        for (size_t k = 0; k < m.targetStateInfoArray.size(); ++k) {
            // Slots are filled by going round the attack list from the start index, so units
            // repeat when there are fewer of them than slots. With 2 units, start index 1 and 4
            // slots, the picks are units 1, 0, 1, 0.
            SceneObject* unit = m_TargetInAttackViewList[(m.selectTargetStartIndex + k) % count];
            m_TargetList.push_back(unit);
            const Vector3 d = unit->GetTransform()->Position() - own;
            const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
            // The reported attack target is the assigned unit farthest away on the ground plane,
            // height ignored. On a tie the later slot wins, and starting from -1 lets even a unit
            // at distance 0 be chosen.
            if (horizontal >= farthest) {
                farthest = horizontal;
                attackTarget = unit;
            }
        }
    }
    if (!m_TargetList.empty()) {
        if (sortTargetList) {
            // Left to right on the HUD; units that cannot be placed go last.
            std::stable_sort(m_TargetList.begin(), m_TargetList.end(), [this](SceneObject* a, SceneObject* b) {
                engine::Vector2 pa, pb;
                // Infinity puts a unit without a panel point after those that have one. Two such
                // units compare as equal, so the stable sort keeps their order instead of letting
                // them swap slots between frames.
                const float xa = WorldToPanelPoint(a->GetTransform()->Position(), pa) ? pa.x : INFINITY;
                const float xb = WorldToPanelPoint(b->GetTransform()->Position(), pb) ? pb.x : INFINITY;
                return xa < xb;
            });
        }
        for (size_t k = 0; k < m.targetStateInfoArray.size() && k < m_TargetList.size(); ++k)
            m.targetStateInfoArray[k].newTarget = m_TargetList[k];
        m.isAllNewTargetNull = false;
    } else if (!m.isAllNewTargetNull) {
        // Runs on the change from some targets to none; the flag it sets keeps the reset from
        // repeating in each empty frame.
        UnLockMultiTarget();
        m.selectTargetStartIndex = 0;
    }
    m_CurrentAttackTarget = attackTarget;
    engine::SafeEvent::Invoke(AttackTargetEvent, attackTarget);
}

// ---- locking ---------------------------------------------------------------

void FighterMissileSystem::UnlockSingleTarget() {
    // currentTargetIndex is deliberately left out of this reset: SwitchTarget advances it after
    // calling here, and the next aim pass picks by it because isSelectTarget is now false.
    SingleTargetStateInfo& s = singleTargetStateInfo;
    s.target = nullptr;
    s.isTargetInAttackRange = false;
    s.isTargetLocked = false;
    s.isSelectTarget = false;
    ResetAimSingleTargetCursorUI();
    SetLockTone(false);
}

void FighterMissileSystem::UnLockMultiTarget() {
    MultiTargetStateInfo& m = multiTargetStateInfo;
    for (auto& slot : m.targetStateInfoArray) slot = MultiTargetStateInfo::TargetStateInfo{};
    // The cursor starts over at the first slot. selectTargetStartIndex stays as it is, since
    // SwitchTarget steps it on from its old value.
    m.currentIndex = 0;
    m.isAllNewTargetNull = true;
    SetLockTone(false);
}

void FighterMissileSystem::SetLockTone(bool on) {
    // Aim passes without a target call this in each frame, so the source is touched only when its
    // state really changes.
    if (engine::Alive(targetLockedSound) && targetLockedSound->Enabled() != on) targetLockedSound->SetEnabled(on);
}

bool FighterMissileSystem::ChaseCursor(engine::RectTransform* cursor, float speed, SceneObject* unit) {
    // Without a HUD panel or cursor there is nothing to chase with: the lock holds at once.
    if (!engine::Alive(cursor) || !engine::Alive(m_AimSystemHUDInfo.UIPanel)) return true;
    engine::Vector2 p;
    // A unit with no panel point cannot be reached, so the lock stays pending and the cursor waits
    // where it is.
    if (!WorldToPanelPoint(unit->GetTransform()->Position(), p)) return false;
    if (!cursor->GetObject()->ActiveSelf()) cursor->GetObject()->SetActive(true);
    const engine::Vector2 at = cursor->AnchoredPosition();
    // The step is speed times frame time, which makes the chase independent of frame rate. A
    // moving unit shifts the goal between calls, so it is locked when the cursor catches up within
    // a single step.
    const Vector3 next = engine::MoveTowards(Vector3(at, 0.0f), Vector3(p, 0.0f), engine::Time::DeltaTime() * speed);
    cursor->SetAnchoredPosition(engine::Vector2(next.x, next.y));
    return engine::Distance(engine::Vector2(next.x, next.y), p) < 0.00001f;
}

void FighterMissileSystem::SingleTargetLock() {
    SingleTargetStateInfo& s = singleTargetStateInfo;
    auto& hud = m_AimSystemHUDInfo.aimSingleTargetHUDInfo;
    // While the cursor is under way the method returns early, because falling through to the reset
    // would send the cursor back on each call and it would never arrive.
    if (Present(s.target) && s.isTargetInAttackRange && !s.isTargetLocked) {
        if (!ChaseCursor(hud.aimCursor, hud.aimCursorSpeed, s.target)) return;
        s.isTargetLocked = true;
        SetLockTone(true);
    }
    ResetAimSingleTargetCursorUI();
}

void FighterMissileSystem::MultiTargetLock() {
    MultiTargetStateInfo& m = multiTargetStateInfo;
    const int32_t n = static_cast<int32_t>(m.targetStateInfoArray.size());
    if (m.isAllNewTargetNull || n == 0) {
        ResetAimMultiTargetCursorUI();
        return;
    }
    m.currentIndex = ((m.currentIndex % n) + n) % n;
    // Slots the cursor is not working on take over a changed target at once and lose their lock.
    // The current slot is skipped because the steps below need to see the difference and restart
    // its chase.
    for (int32_t i = 0; i < n; ++i) {
        if (i == m.currentIndex) continue;
        auto& slot = m.targetStateInfoArray[static_cast<size_t>(i)];
        if (slot.currentTarget == slot.newTarget) continue;
        slot.currentTarget = Present(slot.newTarget) ? slot.newTarget : nullptr;
        slot.isLockingCurrentTarget = false;
        slot.isLockedCurrentTarget = false;
    }
    auto& slot = m.targetStateInfoArray[static_cast<size_t>(m.currentIndex)];
    if (slot.isLockedCurrentTarget) {
        // The slot was locked on a unit it is no longer assigned. Returning without advancing
        // keeps the cursor on this slot, so the next call starts on its new target.
        if (slot.currentTarget != slot.newTarget) {
            slot.isLockingCurrentTarget = false;
            slot.isLockedCurrentTarget = false;
            return;
        }
    } else {
        // With no usable target the cursor goes back and the index stays, so this slot is tried
        // again on the next call.
        if (!Present(slot.newTarget)) {
            slot.isLockingCurrentTarget = false;
            ResetAimMultiTargetCursorUI();
            return;
        }
        if (!Present(slot.currentTarget)) slot.isLockingCurrentTarget = false;
        // Start of a chase: the wanted unit is fixed in currentTarget, so a later change of
        // newTarget can be noticed.
        if (!slot.isLockingCurrentTarget) {
            slot.currentTarget = slot.newTarget;
            slot.isLockingCurrentTarget = true;
        }
        // The assignment changed in mid-chase. The chase ends here and the next call begins a new
        // one from the cursor's reset state.
        if (slot.newTarget != slot.currentTarget) {
            ResetAimMultiTargetCursorUI();
            slot.isLockingCurrentTarget = false;
            return;
        }
        auto& hud = m_AimSystemHUDInfo.aimMultiTargetHUDInfo;
        if (!ChaseCursor(hud.aimCursor, hud.aimCursorSpeed, slot.currentTarget)) return;
        slot.isLockingCurrentTarget = false;
        slot.isLockedCurrentTarget = true;
        ResetAimMultiTargetCursorUI();
    }
    // Reached when the slot is locked, either just now or from before. Each call moves on by one
    // slot at most, and after the last slot the round starts again to catch targets that changed.
    m.currentIndex = (m.currentIndex + 1) % n;
}

bool FighterMissileSystem::IsLockedBySlot(SceneObject* unit) const {
    // Both pointers must match the unit: after a reassignment the old lock flag can still be set
    // until MultiTargetLock gets to that slot.
    for (const auto& slot : multiTargetStateInfo.targetStateInfoArray)
        if (slot.newTarget == unit && slot.currentTarget == unit && !slot.isLockingCurrentTarget &&
            slot.isLockedCurrentTarget)
            return true;
    return false;
}

// ---- operations ------------------------------------------------------------

void FighterMissileSystem::SwitchTarget() {
    if (m_CurrentAimMode == AimMode::SingleTarget) {
        // Unlocking comes before the empty-list check, so a switch request drops the lock even
        // when there is nothing else to select.
        UnlockSingleTarget();
        if (m_TargetInSightViewList.empty()) return;
        const int32_t size = static_cast<int32_t>(m_TargetInSightViewList.size());
        // Only the index moves here; the next AimSingleTarget turns it into a target. With 3
        // targets, index 2 goes to 0, and a lone target is simply selected again.
        singleTargetStateInfo.currentTargetIndex = (singleTargetStateInfo.currentTargetIndex + 1) % size;
    } else {
        UnLockMultiTarget();
        if (m_TargetInAttackViewList.empty()) return;
        const int32_t size = static_cast<int32_t>(m_TargetInAttackViewList.size());
        // Moves the whole window of slots on by one unit, not just a single slot.
        multiTargetStateInfo.selectTargetStartIndex = (multiTargetStateInfo.selectTargetStartIndex + 1) % size;
    }
}

void FighterMissileSystem::ApplyMissileTypePanels() {
    const bool multi = m_CurrentAimMode == AimMode::MultiTarget;
    // Panels and switch sounds are set from the current mode, so callers must change
    // m_CurrentAimMode first.
    ShowAimMultiTargetUIPanel(multi);
    if (engine::Alive(specialMissileUIPanel)) specialMissileUIPanel->SetActive(multi);
    if (engine::Alive(generalMissileUIPanel)) generalMissileUIPanel->SetActive(!multi);
    if (engine::Alive(switchToSpecialMissile)) switchToSpecialMissile->SetEnabled(multi);
    if (engine::Alive(switchToGeneralMissle)) switchToGeneralMissle->SetEnabled(!multi);
}

void FighterMissileSystem::SwitchMissileType() {
    // Both kinds of lock are dropped, whichever mode is active, so no lock from before the switch
    // is waiting when that mode returns.
    UnlockSingleTarget();
    UnLockMultiTarget();
    m_CurrentAimMode = m_CurrentAimMode == AimMode::SingleTarget ? AimMode::MultiTarget : AimMode::SingleTarget;
    ApplyMissileTypePanels();
}

void FighterMissileSystem::SwitchMissileType_Animation() {
    if (!engine::Alive(m_FighterAnimationSystem)) {
        engine::Log::Error("FighterMissileSystem: no FighterAnimationSystem on the aircraft {0}", Name());
        return;
    }
    // The mode is left unchanged here, so aiming and drawing go on in the old mode while the door
    // moves.
    if (m_CurrentAimMode == AimMode::MultiTarget) m_FighterAnimationSystem->CloseSpecialMissileDoor();
    else m_FighterAnimationSystem->OpenSpecialMissileDoor();
}

void FighterMissileSystem::SwitchMissileType_AnimationEvent(int32_t missileType) {
    UnlockSingleTarget();
    UnLockMultiTarget();
    // The mode is taken from the argument instead of being toggled, so a repeated event for the
    // same kind leaves it where it is.
    m_CurrentAimMode = missileType != 0 ? AimMode::MultiTarget : AimMode::SingleTarget;
    ApplyMissileTypePanels();
}

void FighterMissileSystem::RadarSystemUIItemAnimationEvent(SceneObject* unitGameObject, SceneObject* uiGameObject) {
    if (!engine::Alive(uiGameObject)) return;
    // In multi-target mode the marker flashes for a locked unit; in single-target mode being
    // selected is enough, even before the lock. A null unit turns the flash off.
    const bool flash = m_CurrentAimMode == AimMode::MultiTarget
                           ? (unitGameObject != nullptr && IsLockedBySlot(unitGameObject))
                           : (unitGameObject != nullptr && unitGameObject == singleTargetStateInfo.target);
    if (auto* animator = uiGameObject->GetComponent<engine::Animator>()) animator->SetBool("flash", flash);
}
