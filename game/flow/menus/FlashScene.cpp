/*
 * Hides the loading display, then starts the shared progress routine, which waits out the splash,
 * shows the display through a callback and loads the named scene.
 */
#include "game/flow/menus/FlashScene.h"

#include "engine/core/Fields.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/flow/menus/LoadProgress.h"
#include "game/flow/menus/LoadingHelper.h"

void FlashScene::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "delay", delay);
    Field(v, "loadingHelper", loadingHelper);
    Field(v, "LoadingObj", LoadingObj);
    Field(v, "slider", slider);
    Field(v, "progressText", progressText);
}

void FlashScene::Start() {
    // Replaces whatever the scene file stored with the helper on this object.
    loadingHelper = GetComponent<LoadingHelper>();
    std::string target = LoadingHelper::GetName();
    if (target.empty()) {
        engine::Log::Error("FlashScene: no scene to load was named; loading the main menu");
        target = LoadingHelper::MAIN_MENU_SCENE;
    }
    if (LoadingObj != nullptr && engine::Alive(LoadingObj)) LoadingObj->SetActive(false);
    menus::ProgressScreen screen;
    screen.slider = slider;
    screen.progressText = progressText;
    // The callback runs after the delay, so it holds its own copy of the pointer and checks again
    // that the object is still alive.
    engine::SceneObject* loadingObj = LoadingObj;
    screen.onWaitOver = [loadingObj] {
        if (loadingObj != nullptr && engine::Alive(loadingObj)) loadingObj->SetActive(true);
    };
    StartRoutine(menus::LoadWithProgress(std::move(screen), target, delay));
}
