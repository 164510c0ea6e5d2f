/*
 * Makes the mission-flow types known by name, together with the operations that can be called on
 * them by name. The engine's audio and UI types are registered first, then the mission's own, then
 * the template and the banner sound asset.
 */
#include "game/flow/mission/RegisterMission.h"

#include "engine/audio/RegisterAudio.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RegisterUI.h"
#include "game/flow/mission/EnemyDestroyed.h"
#include "game/flow/mission/MissionManager.h"
#include "game/flow/mission/BannerSound.h"
#include "game/flow/mission/MissionFlowTestScene.h"
#include "game/flow/mission/MissionUI.h"
#include "game/flow/mission/MissionUIBuilder.h"

void RegisterMissionTypes() {
    using engine::TypeRegistry;
    engine::RegisterAudioTypes(); // the template's sounds and clicks
    engine::RegisterUITypes();
    // The names are what the buttons look up: RETRY asks for "ReloadCurrentScene" on
    // "MissionManager", so renaming one here means changing the builder's string too.
    TypeRegistry::Register<MissionManager>("MissionManager")
        .Operation("MissileSuccess", &MissionManager::MissileSuccess)
        .Operation("MissionFailure", &MissionManager::MissionFailure)
        .Operation("PauseGame", &MissionManager::PauseGame)
        .Operation("UnPauseGame", &MissionManager::UnPauseGame)
        .Operation("ReloadCurrentScene", &MissionManager::ReloadCurrentScene)
        .Operation("LoadMainMenu", &MissionManager::LoadMainMenu);
    TypeRegistry::Register<EnemyDestroyed>("EnemyDestroyed").Operation("ShowUI", &EnemyDestroyed::ShowUI);
    TypeRegistry::Register<MissionUI>("MissionUI")
        .Operation("OpenPauseMenu", &MissionUI::OpenPauseMenu)
        .Operation("ClosePauseMenu", &MissionUI::ClosePauseMenu)
        .Operation("OpenSettings", &MissionUI::OpenSettings);
    TypeRegistry::Register<MissionFlowTestKeys>("MissionFlowTestKeys");
    // Only ties the builder to its path; no objects are created at this point.
    mission_ui::RegisterTemplate();
    mission_sound::RegisterAsset();
}
