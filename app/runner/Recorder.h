#pragma once
// Records a session's input as an input script (see InputScript.h), so that
// the runner can replay it: a shared replay, or the input of a bug report.
// It reads what the platform fed the input system each frame (keys, mouse,
// touches, accelerometer, gamepad) and the window's focus changes, and
// writes them with the seed, frame rate, scene and bot pilot of the run.
//
// A replay is exact only when every frame has the same length as in the
// recorded run, so recorded sessions run on the fixed frame step (1 / fps);
// event times are frame numbers over fps, which the replay meets exactly.

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Types.h"

namespace aeroduel {

class InputRecorder {
public:
    void Begin(uint32_t seed, int fps, const std::string& scene, bool autoplay);
    // Captures the input fed since the last frame; call after the platform
    // (or a script) fed the input system and before the frame `frame` runs.
    void CaptureFrame(long frame);
    // The window's focus changed before frame `frame`.
    void Focus(long frame, bool focused);
    // The run ended after `frames` frames.
    void End(long frames);

    size_t EventCount() const { return m_Events.size(); }
    std::string ToJson() const;
    // Writes the script (through a temporary file, so a failed write never
    // leaves half a replay); on failure returns false with `error` set.
    bool Save(const std::string& path, std::string& error) const;

private:
    double TimeOf(long frame) const { return static_cast<double>(frame) / m_Fps; }
    void Add(nlohmann::json event) { m_Events.push_back(std::move(event)); }

    uint32_t m_Seed = 1;
    int m_Fps = 60;
    std::string m_Scene;
    bool m_Autoplay = false;
    long m_Frames = 0;
    std::vector<nlohmann::json> m_Events;

    // What the previous capture saw, for the inputs that are states rather
    // than edges.
    bool m_MouseHeld[3] = {false, false, false};
    engine::Vector3 m_Accel{0.0f, 0.0f, -1.0f};
    bool m_PadConnected = false;
    float m_PadAxes[6] = {0, 0, 0, 0, 0, 0};
};

} // namespace aeroduel
