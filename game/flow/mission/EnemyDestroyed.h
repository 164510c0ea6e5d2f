#pragma once
// The "enemy destroyed" banner: each destroyed enemy asks for it, it shows
// with a sound in the next frame and hides `maxShowTime` seconds after the
// last request, so a quick run of kills keeps it up. Put the component on
// an object that stays active (an ancestor of the banner or beside it),
// since it hides the banner object.

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
class SceneObject;
} // namespace engine

class EnemyDestroyed : public engine::Component {
    ENGINE_COMPONENT(EnemyDestroyed)
public:
    engine::SceneObject* UIPanel = nullptr;
    float maxShowTime = 3.0f;
    std::shared_ptr<engine::AudioClip> soundEffect;

    void Fields(engine::FieldVisitor& v) override;

    void ShowUI();

    // Requests since the scene began (the result panels' kill count).
    int DestroyedCount() const { return m_DestroyedCount; }
    engine::AudioSource* BannerAudioSource() const { return m_AudioSource; }

protected:
    void Awake() override;
    void Update() override;

private:
    double m_MaxShowTimer = 0.0;
    engine::AudioSource* m_AudioSource = nullptr;
    bool m_ShowLock = false;
    int m_DestroyedCount = 0;
};
