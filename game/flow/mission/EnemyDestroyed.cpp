/*
 * Shows a banner with a sound when an enemy is reported destroyed, and counts the reports. A
 * request only raises a flag and the counts; the next Update switches the panel on, starts the
 * sound and restarts the hide timer. Awake must have run first, since it hides the panel and
 * creates the sound source.
 */
#include "game/flow/mission/EnemyDestroyed.h"

#include "game/core/MissionResults.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

void EnemyDestroyed::Fields(FieldVisitor& v) {
    Field(v, "UIPanel", UIPanel);
    Field(v, "maxShowTime", maxShowTime);
    Field(v, "soundEffect", soundEffect);
}

void EnemyDestroyed::Awake() {
    m_ShowLock = false;
    for (const SceneObject* o = GetObject(); o; o = o->Parent())
        if (o == UIPanel) {
            // Hiding the banner would stop this component too.
            Log::Error("EnemyDestroyed on {0}: UIPanel is this object or one of its parents; the banner is not used",
                       Name());
            UIPanel = nullptr;
            break;
        }
    if (Alive(UIPanel)) UIPanel->SetActive(false);
    if (soundEffect) {
        m_AudioSource = GetObject()->AddComponent<AudioSource>();
        m_AudioSource->playOnAwake = false;
        m_AudioSource->clip = soundEffect;
        m_AudioSource->loop = false;
        m_AudioSource->spatialBlend = 0.0f;
        m_AudioSource->dopplerLevel = 0.0f;
    }
}

// Several calls before one Update each count as a kill but lead to a single show.
void EnemyDestroyed::ShowUI() {
    m_ShowLock = true;
    ++m_DestroyedCount;
    MissionResults::AddKill();
}

void EnemyDestroyed::Update() {
    bool hasPanel = Alive(UIPanel);
    if (m_ShowLock) {
        if (hasPanel) UIPanel->SetActive(true);
        // A sound held by the pause is resumed with it, not restarted.
        AudioSource* s = m_AudioSource;
        if (Alive(s) && s->IsActiveAndEnabled() && !s->IsPlaying() && !s->IsPaused()) s->Play();
        m_ShowLock = false;
        m_MaxShowTimer = Time::GameTime();
    }
    // With maxShowTime 3, requests at 10 s and 12 s keep the banner up until the first frame at or
    // after 15 s.
    if (hasPanel && UIPanel->ActiveSelf() && Time::GameTime() - m_MaxShowTimer >= maxShowTime)
        UIPanel->SetActive(false);
}
