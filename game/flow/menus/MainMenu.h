#pragma once
// A progress screen inside a menu: LoadScene(name) shows LoadingObj and,
// after `delay` seconds, loads the named scene with its progress on the
// bar. A second request while one is under way is ignored, so a double
// click starts one load only.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class Slider;
class Text;
} // namespace engine

class MainMenu : public engine::Component {
    ENGINE_COMPONENT(MainMenu)
public:
    float delay = 2.0f;
    engine::SceneObject* LoadingObj = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* progressText = nullptr;

    void Fields(engine::FieldVisitor& v) override;

    // Menu button target, with the scene's name as its argument.
    void LoadScene(const std::string& scene);
    bool IsLoading() const { return m_Loading; }

protected:
    void Awake() override;

private:
    bool m_Loading = false;
};
