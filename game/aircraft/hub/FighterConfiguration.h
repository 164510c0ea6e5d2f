/*
 * A passive record: public members with defaults and a Fields override that exposes them, without
 * any frame or start methods of its own. The nested types describe missile mounts, damage effects
 * and the life mode. The enum's text names are supplied by a template specialisation after the
 * class, which has to stay in step with the enum.
 */
#pragma once
// One aircraft type's tuning values gathered in one place, as the aircraft
// template supplies them. The running systems keep their own settings of the
// same meaning and use those; this record documents the type and lets tools
// copy values across (see PlayerAircraft).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {
// Declarations are enough here because the members only point to these types; code that uses the
// objects needs the full headers.
class AudioClip;
class ParticleSystem;
class SceneObject;
class Transform;
} // namespace engine

class PoolItem;

// The raw pointers refer to scene objects and templates that this class does not delete. Most
// start as null, so a reader of the record has to allow for entries the template left unset.
class FighterConfiguration : public engine::Component {
    ENGINE_COMPONENT(FighterConfiguration)

    struct MissileMountInfo {
        engine::Transform* mountPoint = nullptr;
        int32_t stateUI_Index = 0;
        void Fields(engine::FieldVisitor& v);
    };

    // The numbers are spelled out because the name table below repeats them; a new mode needs an
    // entry in both places.
    enum class LifeMode : int32_t { Normal = 0, Recover = 1 };

    struct DamageEffectInfo {
        int32_t triggerLife = 50;
        engine::SceneObject* effect = nullptr;
        void Fields(engine::FieldVisitor& v);
    };

    // Flight (km/h, rates).
    float speedMax = 2850.0f;
    float speedCruising = 600.0f;
    float speedMin = 150.0f;
    float acceleR = 2.4f;
    float deceleR = 9.5f;
    // Starts at 0 seconds, while the flight system's own setting of this name starts at 3.
    float thrustMinWait = 0.0f;
    float powerAfterBurnerR = 1.5f;
    engine::Vector3 addRotR{8.5f, 8.0f, 6.5f};
    float pitchUpToDownR = 0.8f;
    // Only the particle systems are listed; the flight system additionally keeps each flame's main
    // module, which it takes at start.
    std::vector<engine::ParticleSystem*> tailFlameArray;
    float tailFlameMaxSpeed = 35.0f;
    float tailFlameSpeedDamping = 1.0f;
    float minRate = 0.0f;
    float maxRate = 15.0f;
    float minColorAlpha = 0.0f;
    float maxColorAlpha = 0.2f;
    float fadeSpeedDamping = 10.0f;
    float minPitch = 1.0f;
    float neutralPitch = 1.2f;
    float maxPitch = 1.5f;
    float fadePitchSpeed = 0.6f;

    // Camera points.
    engine::Transform* bodyPoint = nullptr;
    engine::Transform* cockpitPoint = nullptr;
    bool additional = false;
    engine::Transform* additionalPoint = nullptr;

    // Machine gun.
    PoolItem* bulletPrefab = nullptr;
    bool bulletInfinite = false;
    int32_t bulletMaxNum = 1000;
    engine::Transform* openFirePoint = nullptr;
    float openFirePositionRandomOffset = 0.1f;
    int32_t openFireFPS = 8;
    PoolItem* openFireEffect = nullptr;
    // Shared ownership, unlike the raw pointers around it: the record keeps the clip loaded for as
    // long as it holds it.
    std::shared_ptr<engine::AudioClip> openFireAudio;
    float maxHeat = 100.0f;
    float heatingSpeed = 25.0f;
    float coolDownSpeed = 15.0f;

    // Missiles.
    engine::Transform* aimStartPoint = nullptr;
    engine::SceneObject* generalMissileStateUI = nullptr;
    std::string generalMissileDisplayName = "MSL";
    PoolItem* generalMissilePrefab = nullptr;
    bool generalMissileInfinite = false;
    int32_t generalMissileMaxNum = 100;
    float generalMissileReloadTime = 6.0f;
    std::vector<MissileMountInfo> generalMissileMountInfos;
    engine::SceneObject* specialMissileStateUI = nullptr;
    std::string specialMissileDisplayName = "AAM";
    PoolItem* specialMissilePrefab = nullptr;
    bool specialMissileInfinite = false;
    int32_t specialMissileMaxNum = 30;
    float specialMissileReloadTime = 6.0f;
    std::vector<MissileMountInfo> specialMissileMountInfos;

    // Life.
    LifeMode lifeMode = LifeMode::Normal;
    int32_t lifeMax = 200;
    int32_t recoverDelta = 50;
    float recoverInterval = 10.0f;
    int32_t collideLossPercent = 50;
    // As a bit mask -1 has all 32 bits set, so a test against any single layer bit succeeds.
    int32_t collideLossLayerMask = -1; // all layers
    std::vector<DamageEffectInfo> damageEffectInfos;
    PoolItem* unitDieEffect = nullptr;

    void Fields(engine::FieldVisitor& v) override;
};

// Placed after the class because the nested enum can only be named once the class is defined. It
// is inline because the header may be included in several source files.
template <>
inline const engine::EnumInfo* engine::EnumNames<FighterConfiguration::LifeMode>() {
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // for callers that store it.
    static EnumInfo i{{{"Normal", 0}, {"Recover", 1}}};
    return &i;
}
