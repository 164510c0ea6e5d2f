#pragma once
// Colours of the missile state display (mount symbols and stock texts):
// one pair of colours for touch play, one for keyboard play. The touch
// input switches between them when the touch controls go on or off.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class RectTransform;
class Text;
class Transform;
} // namespace engine

class MissileStateUISettings : public engine::Component {
    ENGINE_COMPONENT(MissileStateUISettings)

public:
    // Parents of the mount symbols: each child is an outer image whose first
    // child is the inner image.
    engine::RectTransform* generalMissileStateUIParent = nullptr;
    engine::RectTransform* specialMissileStateUIParent = nullptr;
    engine::Text* generalMissileText = nullptr;
    engine::Text* generalMissileNum = nullptr;
    engine::Text* specialMissileText = nullptr;
    engine::Text* specialMissileNum = nullptr;
    engine::Color OuterMissileColor{1, 1, 1, 1};
    engine::Color InnerMissileColor{1, 1, 1, 1};
    engine::Color OuterMissileColorMobile{1, 1, 1, 1};
    engine::Color InnerMissileColorMobile{1, 1, 1, 1};

    // Touch colours when `mobile`, else the keyboard ones.
    void SetColor(bool mobile);

    void Fields(engine::FieldVisitor& v) override;

private:
    static void ColorSymbols(engine::RectTransform* parent, const engine::Color& outer, const engine::Color& inner);
};
