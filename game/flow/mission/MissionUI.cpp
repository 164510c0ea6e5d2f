/*
 * Controls the mission's panels: briefing, pause menu, settings and results. Start hooks the
 * manager's events, which hide the briefing or bring up a result, while Update reads keys and
 * gamepad to open menus and move a focus among the visible panel's buttons. The panel that is
 * active decides which buttons can be reached, so a panel must be switched on before the focus is
 * set. Once a result is shown, the pause menu can no longer be opened.
 */
#include "game/flow/mission/MissionUI.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Fields.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetRegistry.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/effects/GaussianBlurScreenEffect.h"
#include "game/flow/mission/EnemyDestroyed.h"
#include "game/flow/mission/MissionManager.h"

using namespace engine;

namespace {

constexpr float STICK_PRESS = 0.5f;   // a stick past this chooses the next button
constexpr float STICK_RELEASE = 0.3f; // and must come back inside this first

// Looks only at direct children of the button; a button without such a child simply shows no
// frame.
SceneObject* FocusFrame(Button* b) {
    for (Transform* child : b->GetTransform()->Children())
        if (child->GetObject()->Name() == MissionUI::FOCUS_CHILD) return child->GetObject();
    return nullptr;
}

} // namespace

void MissionUI::Fields(FieldVisitor& v) {
    Field(v, "missionManager", missionManager);
    Field(v, "enemyDestroyed", enemyDestroyed);
    Field(v, "briefingPanel", briefingPanel);
    Field(v, "pauseButton", pauseButton);
    Field(v, "pausePanel", pausePanel);
    Field(v, "successPanel", successPanel);
    Field(v, "failurePanel", failurePanel);
    Field(v, "successSummary", successSummary);
    Field(v, "failureSummary", failureSummary);
    Field(v, "settingsPanelTemplate", settingsPanelTemplate);
    Field(v, "resultFadeTime", resultFadeTime);
}

// Drops fractions and shows hours only when needed: 75.9 gives "1:15" and 3725 gives "1:02:05".
// Zero and negative times give "0:00".
std::string MissionUI::FormatMissionTime(double seconds) {
    long total = seconds > 0.0 ? static_cast<long>(std::floor(seconds)) : 0;
    long h = total / 3600, m = (total / 60) % 60, s = total % 60;
    char text[32];
    if (h > 0) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", h, m, s);
    else std::snprintf(text, sizeof text, "%ld:%02ld", m, s);
    return text;
}

void MissionUI::SetActive(SceneObject* o, bool active) {
    if (Alive(o) && o->ActiveSelf() != active) o->SetActive(active);
}

void MissionUI::Start() {
    if (!Alive(missionManager)) {
        Log::Error("MissionUI on {0}: no MissionManager is set; the mission screens stay hidden", Name());
        SetActive(briefingPanel, false);
        return;
    }
    SetActive(briefingPanel, missionManager->BriefingRunning());
    // Listeners run after the scene's own bindings of these events.
    auto self = this;
    // The manager's events hold these listeners, so each checks that this component is still alive
    // before using it.
    missionManager->missionStartEvent.AddListener([self](const OperationArg&) {
        if (Alive(self)) self->SetActive(self->briefingPanel, false);
    });
    missionManager->missionSuccessEvent.AddListener([self](const OperationArg&) {
        if (Alive(self)) self->ShowResult(true);
    });
    missionManager->missionFailureEvent.AddListener([self](const OperationArg&) {
        if (Alive(self)) self->ShowResult(false);
    });
}

void MissionUI::Update() {
    // Goes first so that a settings panel that has closed itself is forgotten before keys are
    // read; otherwise the next Escape would be spent on closing it.
    WatchSettings();
    HandleKeys();
    FadeResult();
}

void MissionUI::OpenPauseMenu() {
    if (m_ResultShown || (Alive(pausePanel) && pausePanel->ActiveSelf())) return;
    if (!Alive(missionManager)) return;
    missionManager->PauseGame();
    SetActive(pauseButton, false);
    SetActive(pausePanel, true);
    BlurBackground(true);
    Focus(0);
}

void MissionUI::BlurBackground(bool blur) {
    // The fight behind a pause menu goes soft, so the menu reads at once.
    Camera* main = Camera::Main();
    if (!main) return;
    // Without a main camera or this effect on it, the menus work the same, only without the blur.
    if (auto* effect = main->GetObject()->GetComponent<GaussianBlurScreenEffect>()) effect->SetEnabled(blur);
}

void MissionUI::ClosePauseMenu() {
    if (Alive(m_Settings)) Scene::Destroy(m_Settings);
    m_Settings = nullptr;
    if (Alive(missionManager)) missionManager->UnPauseGame();
    BlurBackground(false);
    SetActive(pausePanel, false);
    if (!m_ResultShown) SetActive(pauseButton, true);
    // No button has the focus while no menu is open.
    m_Focus = -1;
}

void MissionUI::OpenSettings() {
    if (Alive(m_Settings)) return;
    std::string error;
    SceneObject* t = AssetRegistry::GetTemplate(settingsPanelTemplate, error);
    if (!t) {
        // Builds without the settings screen keep the pause menu as it is.
        Log::Info("The settings panel ({0}) is not part of this build", settingsPanelTemplate);
        return;
    }
    // Under this canvas, drawn over everything else of the mission screen.
    m_Settings = GetScene()->Instantiate(t, GetObject());
    // Hidden only once the settings panel exists, so a missing template leaves the pause menu
    // usable. m_Focus is kept for the return.
    SetActive(pausePanel, false);
}

void MissionUI::WatchSettings() {
    // The panel closes itself by being destroyed or switched off.
    if (m_Settings && (!Alive(m_Settings) || !m_Settings->ActiveSelf())) CloseSettings();
}

void MissionUI::CloseSettings() {
    if (!m_Settings) return;
    if (Alive(m_Settings)) Scene::Destroy(m_Settings);
    // Must be null before Focus below, because ActivePanel reports no panel while settings are
    // open.
    m_Settings = nullptr;
    if (Alive(missionManager) && missionManager->IsPaused() && !m_ResultShown) {
        int focus = m_Focus;
        SetActive(pausePanel, true);
        // Returns to the button that had the focus before, usually the one that opened the
        // settings.
        Focus(focus < 0 ? 0 : focus);
    }
}

void MissionUI::ShowResult(bool success) {
    if (m_ResultShown) return; // the first outcome stands
    m_ResultShown = true;
    SetActive(pausePanel, false);
    SetActive(pauseButton, false);
    SetActive(briefingPanel, false);
    BlurBackground(true);
    if (Alive(enemyDestroyed)) SetActive(enemyDestroyed->UIPanel, false); // the result says it all
    if (Alive(m_Settings)) Scene::Destroy(m_Settings);
    m_Settings = nullptr;

    int kills = Alive(enemyDestroyed) ? enemyDestroyed->DestroyedCount() : 0;
    // The start time is -1 until play begins, so a mission that ends during the briefing is timed
    // from 0 instead. The summary holds kills, then time, on two lines: "3" over "1:15".
    double start = Alive(missionManager) ? std::max(0.0, missionManager->MissionStartTime()) : 0.0;
    Text* summary = success ? successSummary : failureSummary;
    if (Alive(summary)) summary->SetText(std::to_string(kills) + "\n" + FormatMissionTime(Time::GameTime() - start));

    SceneObject* panel = success ? successPanel : failurePanel;
    SetActive(panel, true);
    // A panel without a CanvasGroup appears at once, since FadeResult has nothing to fade.
    m_ResultGroup = Alive(panel) ? panel->GetComponent<CanvasGroup>() : nullptr;
    m_ResultFade = 0.0f;
    if (m_ResultGroup) m_ResultGroup->alpha = resultFadeTime > 0.0f ? 0.0f : 1.0f;
    Focus(0);
}

void MissionUI::FadeResult() {
    if (!Alive(m_ResultGroup) || m_ResultGroup->alpha >= 1.0f) return;
    // Unscaled time lets the fade run even when the game clock is stopped. With resultFadeTime at
    // 0.5, the alpha is 0.2 after 0.1 s.
    m_ResultFade += Time::UnscaledDeltaTime();
    m_ResultGroup->alpha = resultFadeTime > 0.0f ? std::min(1.0f, m_ResultFade / resultFadeTime) : 1.0f;
}

SceneObject* MissionUI::ActivePanel() const {
    if (m_Settings) return nullptr;
    for (SceneObject* p : {successPanel, failurePanel, pausePanel})
        if (Alive(p) && p->ActiveInHierarchy()) return p;
    return nullptr;
}

// Collected anew on each call, leaving out disabled buttons. m_Focus is an index into this
// filtered list, so it can point to a different button when one becomes usable or unusable.
std::vector<Button*> MissionUI::PanelButtons() const {
    std::vector<Button*> all, usable;
    if (SceneObject* panel = ActivePanel()) panel->GetComponentsInChildren<Button>(all);
    for (Button* b : all)
        if (b->IsActiveAndEnabled() && b->IsInteractable()) usable.push_back(b);
    return usable;
}

Button* MissionUI::FocusedButton() const {
    std::vector<Button*> buttons = PanelButtons();
    return m_Focus >= 0 && m_Focus < int(buttons.size()) ? buttons[m_Focus] : nullptr;
}

void MissionUI::Focus(int index) {
    std::vector<Button*> buttons = PanelButtons();
    // An index outside the list is pulled to its nearest end, and -1 stands for no usable button.
    m_Focus = buttons.empty() ? -1 : std::clamp(index, 0, int(buttons.size()) - 1);
    for (int i = 0; i < int(buttons.size()); ++i)
        if (SceneObject* frame = FocusFrame(buttons[i])) SetActive(frame, i == m_Focus);
}

void MissionUI::MoveFocus(int step) {
    int n = int(PanelButtons().size());
    if (n == 0) return;
    // Wraps at both ends. The added n is needed because % keeps the sign in C++: with three
    // buttons, -1 from the first gives (-1 + 3) % 3 = 2, the last. Without a focus, either
    // direction picks the first.
    Focus(m_Focus < 0 ? 0 : ((m_Focus + step) % n + n) % n);
}

void MissionUI::HandleKeys() {
    const bool escape = Input::GetKeyDown(Key::Escape) || Input::GetGamepadButtonDown(GamepadButton::Start);
    const bool back = Input::GetGamepadButtonDown(GamepadButton::B);
    if (m_Settings) {
        // Returning here keeps the same press from also closing the pause menu underneath.
        if (escape || back) CloseSettings();
        return;
    }
    if (!m_ResultShown) {
        const bool paused = Alive(pausePanel) && pausePanel->ActiveSelf();
        // Escape and Start toggle the menu, while B can only close it. The return keeps a confirm
        // press in the same frame from reaching a button of the menu that has just opened.
        if (escape || (back && paused)) {
            if (paused) ClosePauseMenu();
            else OpenPauseMenu();
            return;
        }
    }
    if (!ActivePanel()) return;

    int step = 0;
    if (Input::GetKeyDown(Key::UpArrow) || Input::GetKeyDown(Key::LeftArrow) ||
        Input::GetGamepadButtonDown(GamepadButton::DPadUp) || Input::GetGamepadButtonDown(GamepadButton::DPadLeft))
        step = -1;
    if (Input::GetKeyDown(Key::DownArrow) || Input::GetKeyDown(Key::RightArrow) ||
        Input::GetGamepadButtonDown(GamepadButton::DPadDown) || Input::GetGamepadButtonDown(GamepadButton::DPadRight))
        step = 1;
    Vector2 stick = Input::GamepadLeftStick();
    // The stronger axis decides, and down or right counts as forward, matching the keys.
    float along = std::fabs(stick.x) > std::fabs(stick.y) ? stick.x : -stick.y; // up the stick is up the list
    // One push moves one step: a stick at 0.8 steps once, then must fall below 0.3 before it can
    // step again. Values between the two limits change nothing, so a trembling stick does not skip
    // through the list.
    if (m_StickArmed && std::fabs(along) > STICK_PRESS) {
        step = along > 0.0f ? 1 : -1;
        m_StickArmed = false;
    } else if (std::fabs(along) < STICK_RELEASE) {
        m_StickArmed = true;
    }
    if (step != 0) MoveFocus(step);

    // Checked after the move, so a direction and a confirm in the same frame press the newly
    // focused button.
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::KeypadEnter) ||
        Input::GetGamepadButtonDown(GamepadButton::A))
        if (Button* b = FocusedButton()) b->Press();
}
