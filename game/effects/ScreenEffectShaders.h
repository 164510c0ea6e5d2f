#pragma once
// The shaders of the full-screen effects, registered with the engine's
// shader registry on first use: a separable Gaussian blur (pass 0 along x,
// pass 1 along y, sample spacing "_BlurSize" texels) and the blood overlay
// blend ("_BlendTex" over the image by "_BlendAmount", edge shaped by
// "_EdgeSharpness").

#include <memory>

namespace engine {
class Shader;
}

namespace screen_effect_shaders {
inline constexpr const char* GAUSSIAN_BLUR = "Hidden/GaussianBlur";
inline constexpr const char* BLOOD_BLEND = "Hidden/BloodScreen";

// Registers both shaders (once) and returns them.
std::shared_ptr<engine::Shader> GaussianBlur();
std::shared_ptr<engine::Shader> BloodBlend();
void Register();
} // namespace screen_effect_shaders
