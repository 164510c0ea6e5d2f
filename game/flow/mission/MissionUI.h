#pragma once
// The mission screen's controller: the briefing band while the briefing
// runs, the pause button and pause menu, the result panels with their
// summary, keyboard and gamepad use of the panels' buttons (arrows or
// d-pad to choose, Enter or A to press, Escape or Start to pause and
// resume, B to go back) and the settings panel opened over the pause menu.
// It listens to the mission manager's events at run time, so the scene's
// own bindings of those events stay free for the scene.

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class CanvasGroup;
class SceneObject;
class Text;
} // namespace engine

class EnemyDestroyed;
class MissionManager;

class MissionUI : public engine::Component {
    ENGINE_COMPONENT(MissionUI)
public:
    static constexpr const char* FOCUS_CHILD = "Focus"; // a button's keyboard-focus frame

    MissionManager* missionManager = nullptr;
    EnemyDestroyed* enemyDestroyed = nullptr;
    engine::SceneObject* briefingPanel = nullptr;
    engine::SceneObject* pauseButton = nullptr;
    engine::SceneObject* pausePanel = nullptr;
    engine::SceneObject* successPanel = nullptr;
    engine::SceneObject* failurePanel = nullptr;
    engine::Text* successSummary = nullptr;
    engine::Text* failureSummary = nullptr;
    std::string settingsPanelTemplate = "Assets/AeroDuel/UI/SettingsPanel";
    float resultFadeTime = 0.4f; // seconds of real time

    void Fields(engine::FieldVisitor& v) override;

    // Button targets.
    void OpenPauseMenu();
    void ClosePauseMenu();
    void OpenSettings();

    // The panel the keys act on (pause menu or result), or null.
    engine::SceneObject* ActivePanel() const;
    engine::Button* FocusedButton() const;
    engine::SceneObject* SettingsInstance() const { return m_Settings; }
    bool ResultShown() const { return m_ResultShown; }

    // "3:07" for 187 seconds.
    static std::string FormatMissionTime(double seconds);

protected:
    void Start() override;
    void Update() override;

private:
    void ShowResult(bool success);
    void BlurBackground(bool blur);
    void HandleKeys();
    void WatchSettings();
    void CloseSettings();
    void FadeResult();
    std::vector<engine::Button*> PanelButtons() const;
    void Focus(int index);
    void MoveFocus(int step);
    void SetActive(engine::SceneObject* o, bool active);

    int m_Focus = -1;
    bool m_ResultShown = false;
    bool m_StickArmed = true;
    engine::SceneObject* m_Settings = nullptr;
    engine::CanvasGroup* m_ResultGroup = nullptr;
    float m_ResultFade = 0.0f;
};
