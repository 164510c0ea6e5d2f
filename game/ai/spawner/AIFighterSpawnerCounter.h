#pragma once
// Watches every spawner of one side and raises its event once, when all of
// them have played all their rounds: the mission's signal that the enemy
// waves are over. A spawner with no rounds counts as finished. The example
// in AIFighterSpawner.h shows it in a scene file.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneEvent.h"
#include "game/ai/spawner/AIFighterSpawner.h"

class AIFighterSpawnerCounter : public engine::Component {
    ENGINE_COMPONENT(AIFighterSpawnerCounter)

public:
    AIFighterSpawner::AIFaction faction = AIFighterSpawner::AIFaction::Enemy;
    engine::SceneEvent allSpawnerRoundIsEndEvent;

    const std::vector<AIFighterSpawner*>& SpawnerList() const { return m_SpawnerList; }
    bool AllSpawnerRoundIsEndEventLock() const { return m_AllSpawnerRoundIsEndEventLock; }
    // Fighters of this side's spawners destroyed so far (the side's losses).
    int32_t DestroyedFighterNum() const;

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    std::vector<AIFighterSpawner*> m_SpawnerList;
    bool m_AllSpawnerRoundIsEndEventLock = false;
};
