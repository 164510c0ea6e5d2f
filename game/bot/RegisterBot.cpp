#include "game/bot/RegisterBot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/bot/BotPilotInput.h"
#include "game/core/AutoPilot.h"

namespace bot {

void RegisterBotTypes() { engine::TypeRegistry::Register<BotPilotInput>("BotPilotInput"); }

void InstallBotPilot() {
    AutoPilot::Install([](engine::SceneObject& aircraft) -> engine::Component* {
        // An aircraft that already carries one (from its data) keeps it.
        if (BotPilotInput* existing = aircraft.GetComponent<BotPilotInput>()) return existing;
        return aircraft.AddComponent<BotPilotInput>();
    });
}

void UninstallBotPilot() { AutoPilot::Uninstall(); }

} // namespace bot
