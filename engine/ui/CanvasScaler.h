#pragma once
// Chooses a canvas's scale factor: a constant one, or one that makes a
// reference resolution fill the screen, matching its width, its height or
// a blend of both (logarithmic, so 0.5 balances a wide and a tall screen).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

enum class CanvasScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
template <>
inline const EnumInfo* EnumNames<CanvasScaleMode>() {
    static EnumInfo i{{{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}}};
    return &i;
}

class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)

    CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;                 // ConstantPixelSize
    Vector2 referenceResolution{800, 600};    // ScaleWithScreenSize
    float matchWidthOrHeight = 0.0f;          // 0 = match width, 1 = match height

    // The scale for a surface of `pixels` (screen or camera viewport size).
    float ComputeScale(const Vector2& pixels) const;

    void Fields(FieldVisitor& v) override {
        Field(v, "uiScaleMode", uiScaleMode);
        Field(v, "scaleFactor", scaleFactor);
        Field(v, "referenceResolution", referenceResolution);
        Field(v, "matchWidthOrHeight", matchWidthOrHeight);
    }
};

} // namespace engine
