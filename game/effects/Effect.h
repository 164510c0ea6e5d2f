#pragma once
// A one-shot particle effect (explosion, impact, muzzle flash): spawned from
// its pool and left alone, it goes back to its pool once every one of its
// emitters has finished and its last particle has died.

#include <vector>

#include "game/weapons/PoolItem.h"

namespace engine {
class ParticleSystem;
}

class Effect : public PoolItem {
    ENGINE_COMPONENT(Effect)

public:
    const std::vector<engine::ParticleSystem*>& ParticleSystems() const { return m_ParticleSystemArray; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    std::vector<engine::ParticleSystem*> m_ParticleSystemArray;
    bool m_RecycleLock = false;
};
