/*
 * Gathers the emitters once, watches them every Update and hands the object back through Recycle
 * when they are all done; the lock makes that happen once per enable.
 */
#include "game/effects/Effect.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

void Effect::Awake() {
    m_ParticleSystemArray.clear();
    GetObject()->GetComponentsInChildren<engine::ParticleSystem>(m_ParticleSystemArray, true);
}

void Effect::OnEnable() { m_RecycleLock = false; }

void Effect::Update() {
    if (m_RecycleLock) return;
    for (engine::ParticleSystem* ps : m_ParticleSystemArray) {
        // A destroyed emitter no longer holds the effect back.
        if (!engine::Alive(ps)) continue;
        // Stopped or paused emitters still count while their particles live.
        if (ps->isPlaying() || ps->isPaused() || ps->particleCount() > 0) return;
    }
    m_RecycleLock = true;
    GetTransform()->SetParent(nullptr, true);
    Recycle();
}
