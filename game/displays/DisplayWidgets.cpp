/*
 * Builds UI elements and images for the displays, and clears a display's layer from the culling
 * masks of other cameras.
 */
#include "game/displays/DisplayWidgets.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElements.h"
#include "game/content/sprites/SpriteAtlas.h"

namespace display_widgets {

engine::RectTransform* Element(engine::Scene& scene, const std::string& name, engine::SceneObject* parent, int layer,
                               engine::Vector2 size, engine::Vector2 pos, engine::Vector2 anchorMin,
                               engine::Vector2 anchorMax) {
    return engine::CreateUIElement(scene, name, parent, layer, size, pos, anchorMin, anchorMax);
}

engine::RectTransform* Stretched(engine::Scene& scene, const std::string& name, engine::SceneObject* parent,
                                 int layer) {
    // Anchors at the parent's opposite corners with a zero size delta make the element follow the
    // parent's size.
    return Element(scene, name, parent, layer, {0, 0}, {0, 0}, {0, 0}, {1, 1});
}

engine::Image* Picture(engine::RectTransform* rt, const char* sprite, const engine::Color& color) {
    auto* image = rt->GetObject()->AddComponent<engine::Image>();
    if (sprite) image->SetSprite(content::SpriteAtlas::Get().GetSprite(sprite));
    image->SetColor(color);
    image->raycastTarget = false;
    return image;
}

void KeepLayerToCamera(int layer, const engine::Camera* own, std::vector<engine::Camera*>& scratch) {
    // A mask has 32 bits, so a layer outside 0..31 has none to clear and could not be shifted to.
    if (layer < 0 || layer >= 32) return;
    // Layer 5 gives bit 32; clearing it leaves the camera's other layers as they were.
    const int32_t bit = int32_t(1) << layer;
    engine::Camera::AllCameras(scratch);
    for (engine::Camera* c : scratch)
        if (c != own && (c->cullingMask & bit)) c->cullingMask &= ~bit;
}

} // namespace display_widgets
