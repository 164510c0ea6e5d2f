#include "app/runner/FocusPause.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace aeroduel {

using engine::Audio;
using engine::Time;

void FocusPause::Update(bool windowActive) {
    if (!windowActive && !m_Paused) {
        m_Paused = true;
        m_SavedScale = Time::TimeScale();
        m_SavedSoundPause = Audio::PauseAll();
        Time::SetTimeScale(0.0f);
        Audio::SetPauseAll(true);
        engine::Log::Info("The window is in the background: the game is paused");
    } else if (windowActive && m_Paused) {
        m_Paused = false;
        // Whatever the game set in the meantime wins over the saved state.
        if (Time::TimeScale() == 0.0f) Time::SetTimeScale(m_SavedScale);
        Audio::SetPauseAll(m_SavedSoundPause);
        engine::Log::Info("The window is active again: the game goes on");
    }
}

} // namespace aeroduel
