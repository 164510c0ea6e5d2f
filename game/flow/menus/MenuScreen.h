#pragma once
// The screen manager of a menu (the main menu or a mission's pause menu):
// opens panels made from object templates over it (the settings panel),
// closes the top one, and quits the game. A panel is made on first use and
// shown again afterwards, so it keeps its state while the menu lives.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

class MenuScreen : public engine::Component {
    ENGINE_COMPONENT(MenuScreen)
public:
    // Where panels go (a canvas); none = this object.
    engine::SceneObject* panelParent = nullptr;

    void Fields(engine::FieldVisitor& v) override;

    // Button target with the template's asset path, e.g.
    // "Assets/AeroDuel/UI/SettingsPanel". Returns the shown panel (null
    // with an error when the template cannot be had).
    engine::SceneObject* OpenPanel(const std::string& templatePath);
    void OpenPanelOperation(const std::string& templatePath) { OpenPanel(templatePath); }
    // Hides the panel opened last that is still shown.
    void CloseTopPanel();
    void QuitGame();

    // The panel made from a template path (null before its first opening).
    engine::SceneObject* PanelFor(const std::string& templatePath) const;

private:
    struct Panel {
        std::string path;
        engine::SceneObject* object = nullptr;
    };
    std::vector<Panel> m_Panels;
    std::vector<engine::SceneObject*> m_Open;
};
