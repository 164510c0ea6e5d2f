#pragma once
// A first screen (a splash) shown for `delay` seconds, after which its
// progress bar appears and the scene the LoadingHelper names loads.

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class Slider;
class Text;
} // namespace engine

class LoadingHelper;

class FlashScene : public engine::Component {
    ENGINE_COMPONENT(FlashScene)
public:
    float delay = 2.0f;
    LoadingHelper* loadingHelper = nullptr;
    engine::SceneObject* LoadingObj = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* progressText = nullptr;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
};
