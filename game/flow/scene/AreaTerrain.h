#pragma once
// One battle area's landscape (terrain tiles, colliders, lake, props), made
// the first time its object is active. A mission scene holds one per area
// and the map selection activates the chosen one, so only that one is ever
// built.

#include <cstdint>

#include "engine/core/Component.h"

class AreaTerrain : public engine::Component {
    ENGINE_COMPONENT(AreaTerrain)
public:
    enum class Area : int32_t { Alps = 0, Desert = 1 };

    Area area = Area::Alps;
    int32_t seed = 1;
    // The battle area the terrain is made for (the environment area
    // settings of the scene should match).
    float validBattleAreaWidth = 12000.0f;
    float validBattleAreaLength = 12000.0f;
    float invalidBattleAreaThickness = 4000.0f;

    void Fields(engine::FieldVisitor& v) override;

    bool IsBuilt() const { return m_Built; }

protected:
    void OnEnable() override;

private:
    bool m_Built = false;
};
