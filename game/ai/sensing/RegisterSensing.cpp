/*
 * Makes the two sensing components known by name to the type registry and wires them onto a
 * fighter. The set-up is separate from the registration: it fetches or adds each component and
 * hands both the same sensing point.
 */
#include "game/ai/sensing/RegisterSensing.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/ai/sensing/AIFighterAimSystem.h"
#include "game/ai/sensing/AIFighterSensorSystem.h"

void RegisterAISensingTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<AIFighterAimSystem>("AIFighterAimSystem")
        .Operation("SwitchTarget", &AIFighterAimSystem::SwitchTarget)
        .Operation("UnlockSingleTarget", &AIFighterAimSystem::UnlockSingleTarget);
    TypeRegistry::Register<AIFighterSensorSystem>("AIFighterSensorSystem");
}

// Ends with an error and no change when fighterRoot is null. On a component that is already there
// only the point and the tag list are replaced; its ranges and angles stay as they were.
void ConfigureAISensing(engine::SceneObject* fighterRoot, engine::SceneObject* sensePoint,
                        const std::vector<std::string>& attackTargetTags,
                        const std::vector<std::string>& hostileTags) {
    if (!fighterRoot) {
        engine::Log::Error("ConfigureAISensing: no fighter object given");
        return;
    }
    engine::Transform* point = sensePoint ? sensePoint->GetTransform() : fighterRoot->GetTransform();

    AIFighterAimSystem* aim = fighterRoot->GetComponent<AIFighterAimSystem>();
    if (!aim) aim = fighterRoot->AddComponent<AIFighterAimSystem>();
    aim->aimSystemTransform = point;
    aim->attackTargetTagArray = attackTargetTags;

    AIFighterSensorSystem* sensor = fighterRoot->GetComponent<AIFighterSensorSystem>();
    if (!sensor) sensor = fighterRoot->AddComponent<AIFighterSensorSystem>();
    sensor->detectStartPoint = point;
    sensor->hostileTags = hostileTags;
}
