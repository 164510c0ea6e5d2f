/*
 * Registers the listener with the current AudioModule while enabled and derives its velocity from
 * successive positions.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioModule.h"

namespace engine {

AudioListener::~AudioListener() {
    if (m_Module) m_Module->Unregister(this);
}

void AudioListener::OnEnable() {
    // Keeps movement made while disabled from counting as velocity.
    m_HasLastPosition = false;
    if (!m_Module)
        if (AudioModule* m = AudioModule::Current()) m->Register(this);
}

void AudioListener::OnDisable() {
    if (m_Module) m_Module->Unregister(this);
}

void AudioListener::MeasureVelocity(const Vector3& position, float dt) {
    constexpr float TELEPORT_DISTANCE = 1000.0f;
    // A jump of 1000 units or more yields zero velocity; a zero dt keeps the previous one.
    if (m_HasLastPosition && dt > 0.0f && glm::length(position - m_LastPosition) < TELEPORT_DISTANCE)
        m_Velocity = (position - m_LastPosition) / dt;
    else if (dt > 0.0f || !m_HasLastPosition)
        m_Velocity = Vector3(0.0f);
    m_LastPosition = position;
    m_HasLastPosition = true;
}

} // namespace engine
