#pragma once
// The loading scene's progress screen: after `delay` seconds it loads the
// scene the LoadingHelper names, showing the progress on its bar. When that
// scene cannot be loaded it says so and goes back to the main menu, so the
// player is never left on a loading screen that never ends.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

class LoadingHelper;

class LoadScene : public engine::Component {
    ENGINE_COMPONENT(LoadScene)
public:
    engine::Slider* slider = nullptr;
    engine::Text* progressText = nullptr;
    LoadingHelper* loadingHelper = nullptr;
    float delay = 1.0f;

    // Seconds the failure message stays before the way back to the menu.
    static constexpr float FAILURE_WAIT = 3.0f;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    void Failed(const std::string& scene);
};
