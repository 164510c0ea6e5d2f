#include "app/runner/FocusPause.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/flow/mission/MissionUI.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace aeroduel {

void FocusPause::SetFocused(bool focused) {
    using engine::Time;
    if (!focused) {
        if (m_Paused || Time::TimeScale() <= 0.0f) return; // already paused, by us or by the game
        // In a mission the pause menu opens, and stays open when the focus
        // comes back: the player resumes when ready.
        if (engine::Engine* e = engine::Engine::Current())
            if (engine::Scene* scene = e->Scenes().ActiveScene())
                if (MissionUI* ui = scene->FindComponent<MissionUI>(); ui && !ui->ResultShown()) {
                    ui->OpenPauseMenu();
                    if (Time::TimeScale() <= 0.0f) return;
                }
        m_Paused = true;
        m_SavedTimeScale = Time::TimeScale();
        Time::SetTimeScale(0.0f);
        engine::Audio::SetPauseAll(true);
        engine::Log::Info("Paused while the window is not focused");
        return;
    }
    if (!m_Paused) return;
    m_Paused = false;
    // The game may have changed the scale meanwhile (its own pause): keep that.
    if (Time::TimeScale() <= 0.0f) Time::SetTimeScale(m_SavedTimeScale);
    engine::Audio::SetPauseAll(false);
}

} // namespace aeroduel
