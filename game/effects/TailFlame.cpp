/*
 * Grows a flame from nothing towards the particle lifetime its emitter started with and towards
 * full alpha, writing both to the emitter and its material each frame. Awake records the starting
 * values, OnEnable resets the growth for each reuse, and Update also watches for the loss of the
 * parent, which sends the flame back to its pool.
 */
#include "game/effects/TailFlame.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"

namespace {
const char* TINT_COLOR = "_TintColor";
}

void TailFlame::Fields(engine::FieldVisitor& v) { engine::Field(v, "startFlameSpeed", startFlameSpeed); }

void TailFlame::Awake() {
    m_TailFlameParticleSystem = GetObject()->GetComponentInChildren<engine::ParticleSystem>();
    if (!m_TailFlameParticleSystem) return;
    m_TailFlame_PS_MainModle = &m_TailFlameParticleSystem->main;
    m_TailFlameRenderMaterial = m_TailFlameParticleSystem->GetMaterialInstance();
    if (m_TailFlameRenderMaterial) m_TailFlameMaterialColor = m_TailFlameRenderMaterial->GetColor(TINT_COLOR);
    // Must be read before `ResetFlame` writes 0 into the same field; afterwards the emitter no
    // longer holds this value.
    m_TailFlameOriginalLifeTime = m_TailFlame_PS_MainModle->startLifetime.constant;
}

void TailFlame::OnEnable() { ResetFlame(); }

void TailFlame::ResetFlame() {
    m_RecycleLock = false;
    m_TailMaterialCurrentAlphaValue = 0.0f;
    m_TailFlameCurrentLifeTime = 0.0f;
    ApplyFlame();
}

void TailFlame::ApplyFlame() {
    if (m_TailFlame_PS_MainModle) m_TailFlame_PS_MainModle->startLifetime = engine::MinMaxCurve(m_TailFlameCurrentLifeTime);
    if (m_TailFlameRenderMaterial) {
        engine::Color c = m_TailFlameMaterialColor;
        c.a = m_TailMaterialCurrentAlphaValue;
        m_TailFlameRenderMaterial->SetColor(TINT_COLOR, c);
    }
}

void TailFlame::Update() {
    const float dt = engine::Time::DeltaTime();
    // Closes a share of the remaining gap: at speed 1 and a 0.02 s frame, 20% for lifetime but 2%
    // for alpha. The cap at 1 stops a long frame from overshooting.
    m_TailFlameCurrentLifeTime +=
        (m_TailFlameOriginalLifeTime - m_TailFlameCurrentLifeTime) * std::min(1.0f, dt * startFlameSpeed * 10.0f);
    m_TailMaterialCurrentAlphaValue +=
        (1.0f - m_TailMaterialCurrentAlphaValue) * std::min(1.0f, dt * startFlameSpeed);
    ApplyFlame();
    // A flame still without a parent at its first Update goes straight back, so it has to be
    // attached before then.
    if (!GetTransform()->Parent() && !m_RecycleLock) {
        m_RecycleLock = true;
        Recycle();
    }
}

void TailFlame::Attach(engine::Transform* parent) {
    // A null parent leaves the flame where it is; only `Detach` lets it go.
    if (!parent) return;
    GetTransform()->SetParent(parent, true);
}

void TailFlame::Detach() { GetTransform()->SetParent(nullptr, true); }
