/*
 * Writes whole sets of values into the shared static look settings and works out the direction
 * towards the sun.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"

namespace engine {

// Leaves sunDirection, sunSize, the linear fog distances and the skybox alone, so a custom sky set
// earlier stays in place.
void RenderSettings::ApplySunnyLook() {
    skyTopColor = {0.20f, 0.42f, 0.80f, 1};
    skyHorizonColor = {0.68f, 0.80f, 0.93f, 1};
    skyGroundColor = {0.46f, 0.50f, 0.55f, 1};
    sunColor = {1.0f, 0.95f, 0.80f, 1};
    sunIntensity = 1.0f;
    ambientLight = {0.42f, 0.46f, 0.54f, 1};
    fog = true;
    fogColor = {0.66f, 0.76f, 0.88f, 1};
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.00025f;
}

void RenderSettings::ApplyOvercastLook() {
    skyTopColor = {0.42f, 0.45f, 0.50f, 1};
    skyHorizonColor = {0.62f, 0.64f, 0.67f, 1};
    skyGroundColor = {0.40f, 0.41f, 0.43f, 1};
    sunColor = {0.80f, 0.80f, 0.80f, 1};
    sunIntensity = 0.0f;
    ambientLight = {0.50f, 0.52f, 0.55f, 1};
    fog = true;
    fogColor = {0.58f, 0.60f, 0.63f, 1};
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.0006f;
}

// These values repeat the initialisers in the header, so a changed default must be changed in both
// places.
void RenderSettings::Reset() {
    ambientLight = {0.42f, 0.45f, 0.52f, 1};
    fog = false;
    fogMode = FogMode::ExponentialSquared;
    fogColor = {0.62f, 0.70f, 0.80f, 1};
    fogDensity = 0.0004f;
    fogStartDistance = 0.0f;
    fogEndDistance = 3000.0f;
    skyTopColor = {0.22f, 0.45f, 0.82f, 1};
    skyHorizonColor = {0.70f, 0.80f, 0.92f, 1};
    skyGroundColor = {0.45f, 0.47f, 0.50f, 1};
    sunColor = {1.0f, 0.95f, 0.82f, 1};
    sunDirection = {0.3f, 0.6f, 0.4f};
    sunSize = 0.03f;
    sunIntensity = 1.0f;
    skybox.reset();
}

Vector3 RenderSettings::SunDirection() {
    if (Light* l = Light::Main()) return -glm::normalize(l->Direction());
    float len = glm::length(sunDirection);
    // A near-zero vector falls back to straight up instead of dividing by zero; the default (0.3,
    // 0.6, 0.4), length about 0.78, becomes about (0.38, 0.77, 0.51).
    return len > 1e-6f ? sunDirection / len : Vector3(0, 1, 0);
}

} // namespace engine
