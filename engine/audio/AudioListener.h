#pragma once
// The ears of the scene: sounds are heard from this component's object
// (its position and orientation). One listener is active: the one most
// recently enabled; with none, sounds are heard from the world origin.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

class AudioModule;

class AudioListener final : public Component {
    ENGINE_COMPONENT(AudioListener)
public:
    AudioListener() = default;
    ~AudioListener() override;

    const Vector3& Velocity() const { return m_Velocity; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioModule;
    void MeasureVelocity(const Vector3& position, float dt);

    AudioModule* m_Module = nullptr;
    Vector3 m_LastPosition{0, 0, 0};
    Vector3 m_Velocity{0, 0, 0};
    bool m_HasLastPosition = false;
};

} // namespace engine
