/*
 * Moves a position towards the clip's length and there wraps or stops it, with Advance's result
 * telling the caller when to drop the sound.
 */
#include "engine/audio/PlaybackClock.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Frame times are summed in floating point: 50 frames of 0.02 s must end a 1 s clip.
constexpr double END_EPSILON = 1e-7;
} // namespace

void PlaybackClock::Start(double length, bool loop, double offset) {
    m_Length = std::max(0.0, length);
    m_Loop = loop;
    m_Paused = false;
    // An empty clip never runs, so Advance returns before its fmod could divide by 0.
    m_Running = m_Length > 0.0;
    m_Position = 0.0;
    Seek(offset);
}

void PlaybackClock::Stop() {
    m_Running = false;
    m_Paused = false;
    m_Position = 0.0;
}

void PlaybackClock::Seek(double seconds) {
    // Written as a negation so that NaN also becomes 0.
    if (!(seconds >= 0.0)) seconds = 0.0;
    if (m_Loop && m_Length > 0.0) seconds = std::fmod(seconds, m_Length);
    m_Position = std::min(seconds, m_Length);
}

bool PlaybackClock::Advance(double seconds, double rate) {
    if (!m_Running) return false;
    if (m_Paused || !(seconds > 0.0) || !(rate > 0.0)) return true;
    m_Position += seconds * rate;
    if (m_Position + END_EPSILON >= m_Length) {
        if (m_Loop) {
            // Keeps the overshoot: 1.9 s plus 0.3 s in a 2 s loop continues at about 0.2 s.
            m_Position = std::fmod(m_Position + END_EPSILON, m_Length);
            if (m_Position < END_EPSILON) m_Position = 0.0;
        } else {
            Stop();
            return false;
        }
    }
    return true;
}

} // namespace engine
