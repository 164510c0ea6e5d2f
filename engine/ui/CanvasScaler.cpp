/*
 * Derives a canvas scale from the surface size, with 1 as the fallback for non-positive input.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

namespace engine {

float CanvasScaler::ComputeScale(const Vector2& pixels) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || pixels.x <= 0 || pixels.y <= 0) return 1.0f;
    float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    float logW = std::log2(pixels.x / referenceResolution.x);
    float logH = std::log2(pixels.y / referenceResolution.y);
    // 1600x600 against 800x600 at match 0.5 blends logs 1 and 0 into 0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

} // namespace engine
