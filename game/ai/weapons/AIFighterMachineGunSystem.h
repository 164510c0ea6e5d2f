#pragma once
// An AI fighter's machine gun: fires pooled bullets from its muzzles in
// turn at a fixed rate, with a muzzle flash and a looping gun sound, and
// overheats when fired too long (silent until its heat has fallen away).
// No display, no input: the attack state calls FireGun every frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

class Pool;
class PoolItem;

class AIFighterMachineGunSystem : public engine::Component {
    ENGINE_COMPONENT(AIFighterMachineGunSystem)

public:
    PoolItem* bulletPrefab = nullptr;
    int32_t bulletMaxNum = 1000; // below 0 counts as 0
    bool bulletInfinite = false;
    std::vector<engine::SceneObject*> openFirePoints; // muzzles, used in turn
    float openFirePosRandomOffset = 0.1f;             // metres, in the muzzle's x and y
    PoolItem* openFireEffect = nullptr;
    std::shared_ptr<engine::AudioClip> openFireAudio;
    int32_t openFireFPS = 25; // rounds per second
    float maxHeat = 10.0f;
    float heatingSpeed = 3.0f; // heat per second of firing
    float CDSpeed = 2.0f;      // heat removed per second, always

    // The attack state's trigger: true while it wants the gun firing.
    void FireGun(bool fire);

    // Sound player, pools, full rounds, cold gun.
    void ResetSettings();

    int32_t BulletCurrentNum() const { return m_BulletCurrentNum; }
    // Rounds this gun has fired since it was made (all lives), for the tallies.
    int64_t RoundsFired() const { return m_RoundsFired; }
    int32_t OpenFirePointIndex() const { return m_OpenFirePointIndex; }
    float CurrentHeat() const { return m_CurrentHeat; }
    bool IfOverHeat() const { return m_IfOverHeat; }
    float FireTimeInterval() const { return m_FireTimeInterval; }
    engine::AudioSource* GunAudioSource() const { return m_AudioSource; }
    const engine::Vector3& FighterCurrentVelocity() const { return m_FighterCurrentVelocity; }

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void FireOneRound(double now);
    Pool* PoolOf(PoolItem* item, const char* what);
    void StopSound();

    int32_t m_BulletCurrentNum = 0;
    int64_t m_RoundsFired = 0;
    int32_t m_OpenFirePointIndex = 0;
    double m_OpenFireTimer = 0.0;
    float m_CurrentHeat = 0.0f;
    bool m_IfOverHeat = false;
    float m_FireTimeInterval = 0.04f;
    engine::Vector3 m_FighterCurrentVelocity{0.0f};
    engine::Vector3 m_FighterPreviousFramePos{0.0f};
    engine::AudioSource* m_AudioSource = nullptr;
    Pool* m_BulletPool = nullptr;
    Pool* m_OpenFireEffectPool = nullptr;
    bool m_HasBeenInit = false;
};
