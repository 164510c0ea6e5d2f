#pragma once
// An AI fighter's missiles: keeps pooled missiles hanging on its mount
// points, launches the one the attack state names at a target, and reloads
// an emptied mount after missileReloadTime while the stock lasts. No
// display, no input: the attack state drives it.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

class Missile;
class Pool;
class PoolItem;

class AIFighterMissileSystem : public engine::Component {
    ENGINE_COMPONENT(AIFighterMissileSystem)

public:
    // One mount point and the missile on it.
    struct MissileInfo {
        engine::SceneObject* mountPoint = nullptr; // where the missile hangs

        // The missile on the mount, or null.
        Missile* MissileGameObject() const { return m_MissileGameObject; }
        void SetMissileGameObject(Missile* missile) { m_MissileGameObject = missile; }
        // Time left before the mount is reloaded, seconds.
        float ReloadTimer() const { return m_ReloadTimer; }
        void SetReloadTimer(float t) { m_ReloadTimer = t; }
        // Whether this mount will be reloaded.
        bool CanReload() const { return m_CanReload; }
        void SetCanReload(bool can) { m_CanReload = can; }

        void Fields(engine::FieldVisitor& v);

    private:
        Missile* m_MissileGameObject = nullptr;
        float m_ReloadTimer = 0.0f;
        bool m_CanReload = false;
    };

    std::vector<MissileInfo> missileInfoArray;
    PoolItem* misslePrefab = nullptr;
    bool missileInfinite = false;
    int32_t missileNum = 100;       // total stock, mounted ones included
    float missileReloadTime = 6.0f; // seconds before an empty mount is reloaded

    // True when a missile hangs on mount `missileIndex`.
    bool IfMissileHasBeenLoaded(int32_t missileIndex) const;
    void LoadMissile(int32_t missileIndex);
    void UnLoadMissile(int32_t missileIndex);
    // Fires mount `missileIndex`'s missile at `target` (unguided when null).
    void LaunchMissile(int32_t missileIndex, engine::SceneObject* target);

    // Unloads every mount, restores the stock and fills the mounts.
    void ResetSettings();

    int32_t MissileCurrentNum() const { return m_MissileCurrentNum; }
    const engine::Vector3& FighterCurrentVelocity() const { return m_FighterCurrentVelocity; }

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    bool ValidIndex(int32_t missileIndex, const char* operation) const;

    int32_t m_MissileCurrentNum = 0;
    Pool* m_MissilePool = nullptr;
    engine::Vector3 m_FighterCurrentVelocity{0.0f};
    engine::Vector3 m_FighterPreviousFramePos{0.0f};
    bool m_HasBeenInit = false;
};
