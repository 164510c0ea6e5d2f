#pragma once
// Scene-wide look: ambient light, fog and the procedural sky. Static, like
// the rest of the look; scenes set it up when they load.

#include <memory>

#include "engine/math/Types.h"

namespace engine {

class Material;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static inline Color ambientLight{0.42f, 0.45f, 0.52f, 1.0f};

    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline Color fogColor{0.62f, 0.70f, 0.80f, 1.0f};
    static inline float fogDensity = 0.0004f;
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 3000.0f;

    // Procedural gradient sky: zenith, horizon and below-horizon colours and
    // a sun disc. The sun direction points from the scene towards the sun;
    // when a Light exists the sky follows it instead.
    static inline Color skyTopColor{0.22f, 0.45f, 0.82f, 1.0f};
    static inline Color skyHorizonColor{0.70f, 0.80f, 0.92f, 1.0f};
    static inline Color skyGroundColor{0.45f, 0.47f, 0.50f, 1.0f};
    static inline Color sunColor{1.0f, 0.95f, 0.82f, 1.0f};
    static inline Vector3 sunDirection{0.3f, 0.6f, 0.4f};
    static inline float sunSize = 0.03f;     // angular radius of the disc, radians
    static inline float sunIntensity = 1.0f; // 0 hides the disc (overcast)
    // A custom sky: a material drawn on a full-screen pass (null = procedural).
    static inline std::shared_ptr<Material> skybox;

    // Preset looks for the weathers: clear blue sky with a bright sun, and
    // grey overcast with a hidden sun and denser fog.
    static void ApplySunnyLook();
    static void ApplyOvercastLook();
    // Back to the defaults above (tests).
    static void Reset();

    // The direction towards the sun used this frame (normalised).
    static Vector3 SunDirection();
};

} // namespace engine
