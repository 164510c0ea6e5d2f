#include "game/bot/RegisterBot.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/bot/BotPilotInput.h"
#include "game/core/AutoPilot.h"

namespace bot {

namespace {
engine::Component* MakePilot(engine::SceneObject& aircraft) {
    // An aircraft that already carries one (from its data) keeps it.
    if (BotPilotInput* existing = aircraft.GetComponent<BotPilotInput>()) return existing;
    return aircraft.AddComponent<BotPilotInput>();
}
} // namespace

void RegisterBotTypes() {
    engine::TypeRegistry::Register<BotPilotInput>("BotPilotInput");
    AutoPilot::SetDefault(MakePilot);
}

void InstallBotPilot() { AutoPilot::Install(MakePilot); }

void UninstallBotPilot() { AutoPilot::Uninstall(); }

} // namespace bot
