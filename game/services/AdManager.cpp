#include "game/services/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

AdManager* AdManager::ms_Instance = nullptr;

void AdManager::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "showAds", showAds);
    Field(v, "showAdsCounter", showAdsCounter);
}

void AdManager::Awake() {
    if (ms_Instance == nullptr) ms_Instance = this;
}

void AdManager::OnDestroy() {
    if (ms_Instance == this) ms_Instance = nullptr;
}

AdManager* AdManager::MyInstance() {
    if (ms_Instance != nullptr) return ms_Instance;
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) return nullptr;
    for (engine::Scene* s : e->Scenes().LoadedScenes()) {
        if (s == nullptr) continue;
        if (AdManager* found = s->FindComponent<AdManager>()) {
            ms_Instance = found;
            return found;
        }
    }
    return nullptr;
}

void AdManager::ShowInterstitialVideoAd() {
    ++showAdsCounter;
    if (showAdsCounter < showAds) return;
    showAdsCounter = 0;
}
