#include "game/weapons/FighterMissileSystem.h"

void FighterMissileSystem::MissileInfo::Fields(engine::FieldVisitor&) {}
void FighterMissileSystem::AimSystemHUDInfo::UISpriteItem::Fields(engine::FieldVisitor&) {}
void FighterMissileSystem::AimSystemHUDInfo::AimSingleTargetHUDInfo::Fields(engine::FieldVisitor&) {}
void FighterMissileSystem::AimSystemHUDInfo::AimMultiTargetHUDInfo::Fields(engine::FieldVisitor&) {}
void FighterMissileSystem::AimSystemHUDInfo::Fields(engine::FieldVisitor&) {}
int32_t FighterMissileSystem::MultiTargetStateInfo::LockedTargetNum() const { return 0; }

void FighterMissileSystem::SwitchTarget() {}
void FighterMissileSystem::SwitchMissileType() {}
void FighterMissileSystem::SwitchMissileType_Animation() {}
void FighterMissileSystem::SwitchMissileType_AnimationEvent(int32_t) {}
void FighterMissileSystem::LaunchMissile() {}
void FighterMissileSystem::LaunchMissile_Animation() {}
void FighterMissileSystem::LaunchGeneralMissile_Animation() {}
void FighterMissileSystem::LaunchGeneralMissileAnimationEvent(int32_t) {}
void FighterMissileSystem::RadarSystemUIItemAnimationEvent(engine::SceneObject*, engine::SceneObject*) {}
void FighterMissileSystem::Fields(engine::FieldVisitor&) {}
void FighterMissileSystem::TraceFields(engine::FieldVisitor&) {}
void FighterMissileSystem::Start() {}
void FighterMissileSystem::FixedUpdate() {}
void FighterMissileSystem::Update() {}
