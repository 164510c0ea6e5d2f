#pragma once
// Playback position of one playing clip, advanced by elapsed real time
// times the playback rate (pitch). It ends at the clip's length unless it
// loops; while paused it stands still. The engine keeps one per playing
// sound so that "is it still playing" is answered the same with or
// without an audio device.

namespace engine {

class PlaybackClock {
public:
    void Start(double length, bool loop, double offset = 0.0);
    void Stop();
    void SetPaused(bool paused) { m_Paused = paused; }
    void SetLoop(bool loop) { m_Loop = loop; }
    // Moves the position to `seconds` (clamped into the clip).
    void Seek(double seconds);
    // Advances by `seconds` of real time at playback `rate`. Returns false
    // once the clip has ended (the clock is then stopped).
    bool Advance(double seconds, double rate);

    bool Running() const { return m_Running; }  // started and not ended (paused counts)
    bool Paused() const { return m_Paused; }
    bool Loop() const { return m_Loop; }
    double Position() const { return m_Position; }
    double Length() const { return m_Length; }

private:
    double m_Length = 0.0;
    double m_Position = 0.0;
    bool m_Loop = false;
    bool m_Paused = false;
    bool m_Running = false;
};

} // namespace engine
