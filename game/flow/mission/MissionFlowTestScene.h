#pragma once
// "MissionFlowTest": the mission screen over a plain flight, for looking at
// the briefing, the pause menu, the result panels and the banner. Its keys
// stand in for the events of a real mission: F5 wins it, F6 loses it and
// F7 reports a destroyed enemy.

#include "engine/core/Component.h"

namespace engine {
class Scene;
class SceneManager;
} // namespace engine

class MissionFlowTestKeys : public engine::Component {
    ENGINE_COMPONENT(MissionFlowTestKeys)
protected:
    void Update() override;
};

namespace mission_flow_test {

inline constexpr const char* SCENE_NAME = "MissionFlowTest";

bool Build(engine::Scene& scene);
void RegisterScenes(engine::SceneManager& scenes);

} // namespace mission_flow_test
