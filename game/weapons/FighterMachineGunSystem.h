#pragma once
// The player's machine gun. The input system reports the gun button once per
// frame (routed by the hub to FireGun); while it is held the gun fires pooled
// Bullets at `openFireFPS` from one muzzle with a small random spread, shows
// a muzzle flash and loops its sound, and heats up. At `maxHeat` it
// overheats and stays silent until it has cooled right down. The HUD shows
// the crosshair panel while the button is held, a heat gauge, a blinking
// overheat warning and the bullets left.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class AudioClip;
class AudioSource;
class FieldVisitor;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace engine

class Pool;
class PoolItem;

class FighterMachineGunSystem : public engine::Component {
    ENGINE_COMPONENT(FighterMachineGunSystem)

public:
    // The gun's HUD elements and the overheat blink state.
    struct MachineGunHUDInfo {
        engine::RectTransform* fireGunPanel = nullptr; // crosshair panel, shown while the button is held
        engine::Image* crossHairImage = nullptr;
        engine::Color crossHairImageNormalColor{1, 1, 1, 1};
        engine::Color crossHairImageOverheatColor{1, 0.2f, 0.2f, 1};
        engine::Image* heatImage = nullptr; // filled image; a full gauge is three quarters of it
        engine::Color HeatImageNormalColor{1, 1, 1, 1};
        engine::Color HeatImageOverheatColor{1, 0.2f, 0.2f, 1};
        engine::Text* overheatWarningText = nullptr; // blinks while overheated
        float overheatFlashingInterval = 0.25f;      // blink half-period, seconds
        engine::Text* bulletNumText = nullptr;

        // Blink phase (warning shown when true) and game time of its last toggle.
        bool OverheatFlashingLock = false;
        double OverheatFlashingTimer = 0.0;

        void Fields(engine::FieldVisitor& v);
    };

    // Fraction of the heat image that stands for a full gauge.
    static constexpr float HEAT_GAUGE_FULL_FILL = 0.75f;
    // Text of the bullet count when the stock is unlimited.
    static constexpr const char* INFINITE_TEXT = "\xE2\x88\x9E"; // ∞

    // --- settings (from the aircraft template) ---
    MachineGunHUDInfo machineGunHUDInfo;
    PoolItem* bulletPrefab = nullptr; // template with a Bullet on its root
    int32_t bulletMaxNum = 1000;
    bool bulletInfinite = false;
    engine::Transform* openFirePoint = nullptr; // muzzle; bullets leave along its forward axis
    float openFirePosRandomOffset = 0.1f;       // largest shift of the shot point along muzzle x and y
    PoolItem* openFireEffect = nullptr;         // muzzle flash template
    std::shared_ptr<engine::AudioClip> openFireAudio;
    int32_t openFireFPS = 25;
    float maxHeat = 10.0f;
    float heatingSpeed = 3.0f;
    float CDSpeed = 2.0f;

    // Called once per frame with the gun button's state.
    virtual void FireGun(bool fire);

    // Run-time state, for the HUD, tests and the trace.
    int32_t BulletCurrentNum() const { return m_BulletCurrentNum; }
    float CurrentHeat() const { return m_CurrentHeat; }
    bool IsOverHeat() const { return m_IfOverHeat; }
    float FireTimeInterval() const { return m_FireTimeInterval; }
    const engine::Vector3& FighterCurrentVelocity() const { return m_FighterCurrentVelocity; }
    engine::AudioSource* OpenFireAudioSource() const { return m_OpenFireAudioSource; }
    // Shots fired since set-up.
    int32_t ShotCount() const { return m_ShotCount; }

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Initialize();
    // A muzzle and a live bullet pool: without them no shot can leave.
    bool CanFire() const;
    void OpenFire();
    void CoolDown(float dt);
    void UpdateHUD();
    Pool* PoolOf(PoolItem* item, const char* what);

    int32_t m_BulletCurrentNum = 0;
    // Far in the past, so that the first press fires at once.
    double m_OpenFireTimer = -1.0e9;
    float m_CurrentHeat = 0.0f;
    bool m_IfOverHeat = false;
    float m_FireTimeInterval = 0.04f;
    engine::Vector3 m_FighterCurrentVelocity{0.0f};
    engine::Vector3 m_FighterPreviousFramePos{0.0f};
    Pool* m_BulletPool = nullptr;
    Pool* m_OpenFireEffectPool = nullptr;
    engine::AudioSource* m_OpenFireAudioSource = nullptr;
    int32_t m_ShotCount = 0;
    bool m_HasBeenInit = false;
};
