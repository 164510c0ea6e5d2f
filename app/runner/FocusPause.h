#pragma once
// Pauses the game while its window is not focused, as a desktop player
// expects when switching to another program: game time stops (time scale
// 0) and every sound pauses; focus back resumes both. In a mission the
// pause menu opens instead and stays until the player resumes. A pause the
// game made itself (its pause menu) is left as it is on both edges.
//
// Replays feed the recorded focus changes through the same switch, so a
// recorded pause comes back at the same frame.

namespace aeroduel {

class FocusPause {
public:
    void SetFocused(bool focused);
    // Once per frame, with whether the window has focus and is shown (not
    // minimised): calls SetFocused on each change.
    void Update(bool windowActive) {
        if (windowActive == m_LastActive) return;
        m_LastActive = windowActive;
        SetFocused(windowActive);
    }
    bool Paused() const { return m_Paused; }

private:
    bool m_Paused = false;
    float m_SavedTimeScale = 1.0f;
    bool m_LastActive = true;
};

} // namespace aeroduel
