// FighterMissileSystem: the declared fields of the system and its records,
// and the values it writes to the runner's trace.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/weapons/FighterMissileSystem.h"
#include "game/weapons/PoolItem.h"

// ---- records ---------------------------------------------------------------

void FighterMissileSystem::MissileInfo::Fields(engine::FieldVisitor& v) {
    // A member reaches a visitor through this method only if it is listed here, so a field added
    // to the record needs its own entry, with a key that no other entry in the same record uses.
    engine::Field(v, "mountPoint", mountPoint);
    engine::Field(v, "stateImage", stateImage);
}

void FighterMissileSystem::AimSystemHUDInfo::UISpriteItem::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "sprite", sprite);
    engine::Field(v, "color", color);
}

void FighterMissileSystem::AimSystemHUDInfo::AimSingleTargetHUDInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "aimCursor", aimCursor);
    engine::Field(v, "aimCursorSpeed", aimCursorSpeed);
    engine::Field(v, "targetLockedUISpriteItem", targetLockedUISpriteItem);
}

void FighterMissileSystem::AimSystemHUDInfo::AimMultiTargetHUDInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "aimMultiTargetPanel", aimMultiTargetPanel);
    // This key, aimCursorSpeed and targetLockedUISpriteItem also occur in the single-target
    // record. They are separate members: each record lists its own, and the two records sit under
    // different keys in AimSystemHUDInfo.
    engine::Field(v, "aimCursor", aimCursor);
    engine::Field(v, "aimCursorSpeed", aimCursorSpeed);
    engine::Field(v, "targetLockedUISpriteItem", targetLockedUISpriteItem);
    engine::Field(v, "missileAimUIPanel", missileAimUIPanel);
    engine::Field(v, "missileAimUI", missileAimUI);
    engine::Field(v, "missileAimUIItemUnLockedColor", missileAimUIItemUnLockedColor);
    engine::Field(v, "missileAimUIItemLockedColor", missileAimUIItemLockedColor);
}

void FighterMissileSystem::AimSystemHUDInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "UICamera", UICamera);
    engine::Field(v, "UIPanel", UIPanel);
    engine::Field(v, "UIItemPrefab", UIItemPrefab);
    engine::Field(v, "unitUIItemSizeScale", unitUIItemSizeScale);
    engine::Field(v, "targetUISpriteItem", targetUISpriteItem);
    engine::Field(v, "targetUILabelName", targetUILabelName);
    engine::Field(v, "targetUILabelColor", targetUILabelColor);
    engine::Field(v, "allyUISpriteItem", allyUISpriteItem);
    engine::Field(v, "allyUILabelName", allyUILabelName);
    engine::Field(v, "allyUILabelColor", allyUILabelColor);
    // Both aiming records are visited unconditionally, whichever aim mode is current, so the
    // settings of the unused mode are declared too.
    engine::Field(v, "aimSingleTargetHUDInfo", aimSingleTargetHUDInfo);
    engine::Field(v, "aimMultiTargetHUDInfo", aimMultiTargetHUDInfo);
}

// Recounts the slots on each call instead of keeping a total, so the result cannot drift from the
// slots themselves. It counts slots, not distinct targets: locked, free, locked gives 2, and an
// empty array gives 0.
int32_t FighterMissileSystem::MultiTargetStateInfo::LockedTargetNum() const {
    int32_t n = 0;
    for (const TargetStateInfo& slot : targetStateInfoArray)
        if (slot.IsLocked()) ++n;
    return n;
}

// Declares the settings. Run-time values such as the aim mode and the current missile counts are
// left out and go through TraceFields instead.
void FighterMissileSystem::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "aimSystemTransform", aimSystemTransform);
    engine::Field(v, "sightViewDistance", sightViewDistance);
    engine::Field(v, "attackViewDistance", attackViewDistance);
    engine::Field(v, "fieldOfView", fieldOfView);
    engine::Field(v, "targetTagArray", targetTagArray);
    engine::Field(v, "allyTagArray", allyTagArray);
    engine::Field(v, "m_AimSystemHUDInfo", m_AimSystemHUDInfo);
    engine::Field(v, "sortTargetList", sortTargetList);
    engine::Field(v, "generalMissileInfoArray", generalMissileInfoArray);
    engine::Field(v, "specialMissileInfoArray", specialMissileInfoArray);
    engine::Field(v, "generalMissileUIPanel", generalMissileUIPanel);
    engine::Field(v, "specialMissileUIPanel", specialMissileUIPanel);
    engine::Field(v, "generalMissileNumText", generalMissileNumText);
    engine::Field(v, "specialMissileNumText", specialMissileNumText);
    // The key repeats the member's spelling, "Missle" included. Correcting the string alone would
    // change the name that a visitor sees for this setting.
    engine::Field(v, "generalMisslePrefab", generalMisslePrefab);
    engine::Field(v, "specialMisslePrefab", specialMisslePrefab);
    engine::Field(v, "generalMissileReloadTime", generalMissileReloadTime);
    engine::Field(v, "specialMissileReloadTime", specialMissileReloadTime);
    engine::Field(v, "generalMissileNum", generalMissileNum);
    engine::Field(v, "specialMissileNum", specialMissileNum);
    engine::Field(v, "generalMissileInfinite", generalMissileInfinite);
    engine::Field(v, "specialMissileInfinite", specialMissileInfinite);
    engine::Field(v, "switchToSpecialMissile", switchToSpecialMissile);
    engine::Field(v, "switchToGeneralMissle", switchToGeneralMissle);
    engine::Field(v, "targetLockedSound", targetLockedSound);
}

// Reports state as it is at the moment of the call. Names and the slot count are not stored
// anywhere, so they are worked out into locals first and then passed on like members.
void FighterMissileSystem::TraceFields(engine::FieldVisitor& v) {
    engine::Field(v, "aimMode", m_CurrentAimMode);
    // Name() is called only after Alive has accepted the pointer. Otherwise the entry is still
    // written, with an empty string, so the set of traced keys stays the same with or without a
    // target.
    std::string target = engine::Alive(singleTargetStateInfo.target) ? singleTargetStateInfo.target->Name() : "";
    engine::Field(v, "target", target);
    // The flag is passed as stored, without the liveness test used for the name above, so the two
    // entries are independent readings.
    engine::Field(v, "targetLocked", singleTargetStateInfo.isTargetLocked);
    int32_t lockedSlots = multiTargetStateInfo.LockedTargetNum();
    engine::Field(v, "lockedSlots", lockedSlots);
    std::string attack = engine::Alive(m_CurrentAttackTarget) ? m_CurrentAttackTarget->Name() : "";
    engine::Field(v, "attackTarget", attack);
    // These two are the counts that change in play, not the generalMissileNum and
    // specialMissileNum settings declared in Fields.
    engine::Field(v, "generalMissiles", m_GeneraMissileCurrentNum);
    engine::Field(v, "specialMissiles", m_SpecialMissileCurrentNum);
}
