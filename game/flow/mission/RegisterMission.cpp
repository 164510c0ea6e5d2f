#include "game/flow/mission/RegisterMission.h"

#include "engine/core/TypeRegistry.h"
#include "game/flow/mission/EnemyDestroyed.h"
#include "game/flow/mission/MissionManager.h"

void RegisterMissionTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<MissionManager>("MissionManager")
        .Operation("MissileSuccess", &MissionManager::MissileSuccess)
        .Operation("MissionFailure", &MissionManager::MissionFailure)
        .Operation("PauseGame", &MissionManager::PauseGame)
        .Operation("UnPauseGame", &MissionManager::UnPauseGame)
        .Operation("ReloadCurrentScene", &MissionManager::ReloadCurrentScene)
        .Operation("LoadMainMenu", &MissionManager::LoadMainMenu);
    TypeRegistry::Register<EnemyDestroyed>("EnemyDestroyed").Operation("ShowUI", &EnemyDestroyed::ShowUI);
}
