/*
 * Spawns the services template and builds two test scenes around it. Each scene gets a backdrop
 * with camera, event system and result text, then the services with a full fill rate, then a
 * driver that triggers a panel at a set time. A builder returns false if the services cannot be
 * spawned, and the backdrop is already in the scene by then.
 */
#include "game/services/ServicesScenes.h"

#include "game/services/RegisterServices.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/services/HouseAdNetworkSettings.h"
#include "game/services/Sample.h"
#include "game/services/ServicesTestDriver.h"
#include "game/services/ServicesUI.h"

using namespace engine;
using namespace services_ui;

engine::SceneObject* SpawnAppServices(engine::Scene& scene) {
    SceneObject* t = AssetRegistry::GetTemplate(APP_SERVICES_TEMPLATE);
    if (!t) return nullptr;
    SceneObject* copy = scene.Instantiate(t);
    // Gives the copy a fixed name, whatever name Instantiate left on it.
    if (copy) copy->SetName("AppServices");
    return copy;
}

namespace {

// A mission's end behind the panels, so the pictures show them in place.
void BuildBackdrop(Scene& scene, const char* headline, const char* hint) {
    SceneObject* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.08f, 0.1f, 0.16f, 1};
    scene.CreateObject("EventSystem")->AddComponent<EventSystem>();

    SceneObject* canvas = scene.CreateObject("ResultCanvas");
    // Replaces the overlay order that EnsureCanvas gives a new canvas, so the backdrop does not
    // share a sorting order meant for the service panels.
    EnsureCanvas(canvas)->sortingOrder = 0;
    RectTransform* bg = Stretched(canvas, "Background");
    auto* art = bg->GetObject()->AddComponent<RawImage>();
    art->SetTexture(content::SpriteAtlas::MenuBackgroundTexture());
    // The picture is only decoration and lets pointers through, like the labels made below.
    art->raycastTarget = false;
    Label(Element(canvas, "Result", {900, 90}, {0, 120}), headline, 64, TextAnchor::MiddleCenter, Color::White(), true);
    // Anchored to the middle of the bottom edge and raised 40 units, so the hint stays near that
    // edge when the canvas changes height.
    Label(Element(canvas, "Hint", {1100, 40}, {0, 40}, {0.5f, 0}, {0.5f, 0}), hint, 20, TextAnchor::MiddleCenter,
          Color(0.85f, 0.9f, 1.0f, 0.8f));
}

// Every ad fills, so the test scenes never wait on luck.
SceneObject* SpawnServicesForTest(Scene& scene) {
    SceneObject* services = SpawnAppServices(scene);
    if (!services) return nullptr;
    // The settings are optional: a template without them still spawns, only with its own fill
    // rate.
    if (auto* settings = services->GetComponent<HouseAdNetworkSettings>()) {
        settings->fillRate = 1.0f;
        // Has to follow the write above, so that the call works with the new rate.
        settings->Apply();
    }
    return services;
}

bool BuildAdTestScene(Scene& scene) {
    BuildBackdrop(scene, "MISSION COMPLETE", "I: advert occasion   R: rewarded video   P: rate us");
    if (!SpawnServicesForTest(scene)) return false;
    auto* driver = scene.CreateObject("ServicesTestDriver")->AddComponent<ServicesTestDriver>();
    driver->interstitialAt = 2.0f; // once the first network has loaded its interstitial
    return true;
}

// Asks for the dialog half a second in. The driver goes through ShowRatePopup, which ignores the
// stored count and the shown mark and skips the dialog's own delay, so the scene works on each run
// and not only on a fresh install. Sample is added beside the driver to offer its two operations
// in the scene.
bool BuildRatePromptTestScene(Scene& scene) {
    BuildBackdrop(scene, "MISSION COMPLETE", "P: rate us   I: advert occasion   R: rewarded video");
    if (!SpawnServicesForTest(scene)) return false;
    SceneObject* driverObject = scene.CreateObject("ServicesTestDriver");
    driverObject->AddComponent<Sample>();
    driverObject->AddComponent<ServicesTestDriver>()->rateDialogAt = 0.5f;
    return true;
}

} // namespace

// Passes the builder functions themselves; neither scene is built by this code.
void RegisterServicesScenes(engine::SceneManager& scenes) {
    scenes.AddToBuildList("AdTest", BuildAdTestScene);
    scenes.AddToBuildList("RatePromptTest", BuildRatePromptTestScene);
}
