#pragma once
// A directional light (the sun): it shines along its transform's forward.
// The first enabled light lights the scene; the others are ignored.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Types.h"

namespace engine {

class Light : public Component {
public:
    ENGINE_COMPONENT(Light)

    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    bool shadows = true; // used when the quality level has shadows

    void Fields(FieldVisitor& v) override;

    // The scene's sun: the first enabled light in the loaded scenes.
    static Light* Main();
    Vector3 Direction() const; // the direction light travels
};

} // namespace engine
