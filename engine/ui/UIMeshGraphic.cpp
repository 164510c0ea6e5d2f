/*
 * Visits the fields of the base graphic, then the texture.
 */
#include "engine/ui/UIMeshGraphic.h"

#include "engine/render/Texture.h"

namespace engine {

void UIMeshGraphic::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    Field(v, "texture", texture);
}

} // namespace engine
