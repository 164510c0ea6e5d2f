#pragma once
// The aircraft choice of the main menu. Its object's children are the
// aircraft models in the order of the stored "pPPlane" values; the chosen
// one is shown, its description written, the previous and next buttons
// enabled only where there is an aircraft to go to, and the choice stored
// at once. LoadGame opens the loading scene for the chosen aircraft's
// mission, once, however often the play button is pressed.
//
// Until a mission scene exists the scene may name stand-ins
// (standInScenes, same order), which are loaded in its place with a warning.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
} // namespace engine

class LoadingHelper;

class PlaneSelector : public engine::Component {
    ENGINE_COMPONENT(PlaneSelector)
public:
    engine::Button* nextPlaneButton = nullptr;
    engine::Button* prevPlaneButton = nullptr;
    engine::Text* planeInfo = nullptr;
    std::vector<std::string> planeList;
    int32_t currentPlane = 0;
    LoadingHelper* loadingHelper = nullptr;
    std::string pPPlane = "pPPlane";
    std::vector<std::string> missionScenes{"F18", "F22", "F35"};
    std::vector<std::string> standInScenes;

    void Fields(engine::FieldVisitor& v) override;

    // Buttons: +1 next, -1 previous.
    void ChangePlane(int32_t change);
    // Play button: the chosen aircraft's mission through the loading scene.
    void LoadGame();

    // The mission scene for a stored "pPPlane" ("" for no aircraft).
    std::string MissionSceneFor(int plane) const;
    bool IsLoading() const { return m_Loading; }

protected:
    void Start() override;

private:
    void SelectPlane(int index);
    int ModelCount() const;

    bool m_Loading = false;
    bool m_ShortListReported = false;
};
