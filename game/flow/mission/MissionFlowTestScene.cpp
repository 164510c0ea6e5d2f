/*
 * Builds a test scene from the flight test scene, the mission UI template, an event system and a
 * key listener. The keys call the running mission's own operations, so the results and banner they
 * bring up take the same path as in play.
 */
#include "game/flow/mission/MissionFlowTestScene.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/aircraft/FlightTestScene.h"
#include "game/flow/mission/EnemyDestroyed.h"
#include "game/flow/mission/MissionManager.h"
#include "game/flow/mission/MissionUIBuilder.h"

using namespace engine;

void MissionFlowTestKeys::Update() {
    MissionManager* m = MissionManager::GetInstance();
    if (!m) return;
    // The manager accepts one outcome per mission, so F6 after F5, or a second F5, changes nothing
    // until the scene is loaded again.
    if (Input::GetKeyDown(Key::F5)) m->MissileSuccess();
    if (Input::GetKeyDown(Key::F6)) m->MissionFailure();
    if (Input::GetKeyDown(Key::F7))
        if (auto* banner = m->GetScene()->FindComponent<EnemyDestroyed>()) banner->ShowUI();
}

namespace mission_flow_test {

bool Build(Scene& scene) {
    if (!BuildFlightTestScene(scene, "F18")) return false;
    SceneObject* ui = AssetRegistry::GetTemplate(mission_ui::TEMPLATE_PATH);
    if (!ui) return false;
    scene.Instantiate(ui);
    scene.CreateObject("EventSystem")->AddComponent<EventSystem>();
    scene.CreateObject("MissionFlowTestKeys")->AddComponent<MissionFlowTestKeys>();
    return true;
}

void RegisterScenes(SceneManager& scenes) { scenes.AddToBuildList(SCENE_NAME, Build); }

} // namespace mission_flow_test
