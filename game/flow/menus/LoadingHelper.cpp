/*
 * Passes a scene name from whoever asks for a load to the loading scene through one static string,
 * so the name has to be set before the loading scene is opened, as LoadMain does.
 */
#include "game/flow/menus/LoadingHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "game/services/AdManager.h"
#include "game/services/RatingPrompt.h"

std::string LoadingHelper::ms_SceneName;

void LoadingHelper::SetName(const std::string& value) { ms_SceneName = value; }

const std::string& LoadingHelper::GetName() { return ms_SceneName; }

void LoadingHelper::LoadMain() {
    if (AdManager* ads = AdManager::MyInstance()) ads->ShowInterstitialVideoAd();
    rating_prompt::IncreaseEvent();
    SetName(MAIN_MENU_SCENE);
    if (engine::Engine* e = engine::Engine::Current()) e->Scenes().LoadScene(LOADING_SCENE_INDEX);
}
