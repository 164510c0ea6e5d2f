/*
 * Registers the light's fields, and finds the sun as the first light component that the scene
 * query returns.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/SceneQuery.h"

namespace engine {

void Light::Fields(FieldVisitor& v) {
    Field(v, "color", color);
    Field(v, "intensity", intensity);
    Field(v, "shadows", shadows);
}

Light* Light::Main() { return render_detail::FirstComponent<Light>(); }

Vector3 Light::Direction() const { return GetTransform()->Forward(); }

} // namespace engine
