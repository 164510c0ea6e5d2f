/*
 * Runs a scene load inside a menu: the request raises a busy flag, shows the loading object and
 * hands the slider, the text and a failure callback to a routine that waits and loads. That
 * callback is the one place that lowers the flag again, so after a load that succeeds this
 * component takes no further request.
 */
#include "game/flow/menus/MainMenu.h"

#include "engine/core/Fields.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/flow/menus/LoadProgress.h"

void MainMenu::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "delay", delay);
    Field(v, "LoadingObj", LoadingObj);
    Field(v, "slider", slider);
    Field(v, "progressText", progressText);
}

void MainMenu::Awake() {
    if (LoadingObj != nullptr && engine::Alive(LoadingObj)) LoadingObj->SetActive(false);
    menus::ShowProgress(slider, progressText, 0.0f);
}

void MainMenu::LoadScene(const std::string& scene) {
    if (m_Loading) {
        engine::Log::Info("MainMenu: \"{0}\" asked while a load is under way; ignored", scene);
        return;
    }
    m_Loading = true;
    if (LoadingObj != nullptr && engine::Alive(LoadingObj)) LoadingObj->SetActive(true);
    menus::ProgressScreen screen;
    screen.slider = slider;
    screen.progressText = progressText;
    // The lambda holds this, so it may run only while this component exists.
    screen.onFailed = [this](const std::string&) {
        // Back to the menu as it was, so the player can choose again.
        m_Loading = false;
        if (LoadingObj != nullptr && engine::Alive(LoadingObj)) LoadingObj->SetActive(false);
    };
    StartRoutine(menus::LoadWithProgress(std::move(screen), scene, delay));
}
