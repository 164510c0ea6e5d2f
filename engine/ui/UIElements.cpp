/*
 * Creates the object under its parent, sets its layer and gives it a RectTransform, which is
 * returned configured, with the anchors set before the size delta and the anchored position.
 */
#include "engine/ui/UIElements.h"

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* CreateUIElement(Scene& scene, const std::string& name, SceneObject* parent, int layer,
                               const Vector2& size, const Vector2& position, const Vector2& anchorMin,
                               const Vector2& anchorMax) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->SetLayer(layer);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

} // namespace engine
