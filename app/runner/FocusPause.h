#pragma once
// Pauses the game while its window is in the background: a player who
// switches away, minimises the window or gets a phone call finds the fight
// where they left it. Game time stops (time scale 0) and every sound
// pauses; both come back when the window is active again, unless the game
// was already paused (its own pause menu) when the window went away.

namespace aeroduel {

class FocusPause {
public:
    // Once per frame, with whether the window has focus and is shown.
    void Update(bool windowActive);
    bool Paused() const { return m_Paused; }

private:
    bool m_Paused = false;
    float m_SavedScale = 1.0f;
    bool m_SavedSoundPause = false;
};

} // namespace aeroduel
