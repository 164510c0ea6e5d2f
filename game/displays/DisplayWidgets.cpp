#include "game/displays/DisplayWidgets.h"

#include "engine/core/SceneObject.h"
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
    return Element(scene, name, parent, layer, {0, 0}, {0, 0}, {0, 0}, {1, 1});
}

engine::Image* Picture(engine::RectTransform* rt, const char* sprite, const engine::Color& color) {
    auto* image = rt->GetObject()->AddComponent<engine::Image>();
    if (sprite) image->SetSprite(content::SpriteAtlas::Get().GetSprite(sprite));
    image->SetColor(color);
    image->raycastTarget = false;
    return image;
}

} // namespace display_widgets
