/*
 * Lists the aircraft record's members for the engine's field visitors, pairing each one with a
 * name. The main list follows the declaration order in the header, from flight through camera
 * points, gun and missiles to life. Mount points and damage effects are small records with lists
 * of their own, used for the elements of the vectors in the main list.
 */
#include "game/aircraft/hub/FighterConfiguration.h"

#include "engine/audio/AudioClip.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/PoolItem.h"

using namespace engine;

// Describes one element of the two mount lists; general and special missiles share this layout.
void FighterConfiguration::MissileMountInfo::Fields(FieldVisitor& v) {
    Field(v, "mountPoint", mountPoint);
    Field(v, "stateUI_Index", stateUI_Index);
}

// Pairs a life threshold with the scene object that belongs to it; damageEffectInfos holds a list
// of these.
void FighterConfiguration::DamageEffectInfo::Fields(FieldVisitor& v) {
    Field(v, "triggerLife", triggerLife);
    Field(v, "effect", effect);
}

// The quoted names are what a visitor sees, not the C++ identifiers, so renaming a member must
// leave its string alone if existing data is to match. A new member stays unknown to visitors
// until it gets a line here.
void FighterConfiguration::Fields(FieldVisitor& v) {
    Field(v, "speedMax", speedMax);
    Field(v, "speedCruising", speedCruising);
    Field(v, "speedMin", speedMin);
    Field(v, "acceleR", acceleR);
    Field(v, "deceleR", deceleR);
    Field(v, "thrustMinWait", thrustMinWait);
    Field(v, "powerAfterBurnerR", powerAfterBurnerR);
    Field(v, "addRotR", addRotR);
    Field(v, "pitchUpToDownR", pitchUpToDownR);
    // These are bare particle systems, whereas the flight system's list of the same name holds
    // TailFlame records, so values cannot be assigned from one list to the other directly.
    Field(v, "tailFlameArray", tailFlameArray);
    Field(v, "tailFlameMaxSpeed", tailFlameMaxSpeed);
    Field(v, "tailFlameSpeedDamping", tailFlameSpeedDamping);
    Field(v, "minRate", minRate);
    Field(v, "maxRate", maxRate);
    Field(v, "minColorAlpha", minColorAlpha);
    Field(v, "maxColorAlpha", maxColorAlpha);
    // The five values from minRate to here match the flight system's highSpeedEffectInfo, which
    // groups them in a struct; here they lie flat.
    Field(v, "fadeSpeedDamping", fadeSpeedDamping);
    Field(v, "minPitch", minPitch);
    Field(v, "neutralPitch", neutralPitch);
    Field(v, "maxPitch", maxPitch);
    // The counterpart in the flight system's engineSoundInfo is called pitchFadeDamping, so
    // copying by name alone would miss it.
    Field(v, "fadePitchSpeed", fadePitchSpeed);
    Field(v, "bodyPoint", bodyPoint);
    Field(v, "cockpitPoint", cockpitPoint);
    Field(v, "additional", additional);
    Field(v, "additionalPoint", additionalPoint);
    Field(v, "bulletPrefab", bulletPrefab);
    Field(v, "bulletInfinite", bulletInfinite);
    Field(v, "bulletMaxNum", bulletMaxNum);
    Field(v, "openFirePoint", openFirePoint);
    Field(v, "openFirePositionRandomOffset", openFirePositionRandomOffset);
    Field(v, "openFireFPS", openFireFPS);
    Field(v, "openFireEffect", openFireEffect);
    Field(v, "openFireAudio", openFireAudio);
    Field(v, "maxHeat", maxHeat);
    Field(v, "heatingSpeed", heatingSpeed);
    Field(v, "coolDownSpeed", coolDownSpeed);
    Field(v, "aimStartPoint", aimStartPoint);
    Field(v, "generalMissileStateUI", generalMissileStateUI);
    Field(v, "generalMissileDisplayName", generalMissileDisplayName);
    Field(v, "generalMissilePrefab", generalMissilePrefab);
    Field(v, "generalMissileInfinite", generalMissileInfinite);
    Field(v, "generalMissileMaxNum", generalMissileMaxNum);
    Field(v, "generalMissileReloadTime", generalMissileReloadTime);
    Field(v, "generalMissileMountInfos", generalMissileMountInfos);
    Field(v, "specialMissileStateUI", specialMissileStateUI);
    Field(v, "specialMissileDisplayName", specialMissileDisplayName);
    Field(v, "specialMissilePrefab", specialMissilePrefab);
    Field(v, "specialMissileInfinite", specialMissileInfinite);
    Field(v, "specialMissileMaxNum", specialMissileMaxNum);
    Field(v, "specialMissileReloadTime", specialMissileReloadTime);
    Field(v, "specialMissileMountInfos", specialMissileMountInfos);
    // An enum value: its names come from the EnumNames specialisation in the header.
    Field(v, "lifeMode", lifeMode);
    Field(v, "lifeMax", lifeMax);
    Field(v, "recoverDelta", recoverDelta);
    Field(v, "recoverInterval", recoverInterval);
    Field(v, "collideLossPercent", collideLossPercent);
    Field(v, "collideLossLayerMask", collideLossLayerMask);
    Field(v, "damageEffectInfos", damageEffectInfos);
    Field(v, "unitDieEffect", unitDieEffect);
}
