#pragma once
// The battle area of a mission scene: a rectangle of width W (world x) by
// length L (world z) centred on this object, inside a band of thickness T
// where flying is not allowed for long. The battle-area watch, the AI patrol
// and the spawners read its sizes; the layout operations size the radar's
// and the satellite map's world-space panels to the same numbers.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {
class RectTransform;
}

class EnvironmentAreaSettings : public engine::Component {
    ENGINE_COMPONENT(EnvironmentAreaSettings)

    // The world-space panels of one map display.
    struct UIPanel_WorldSpace {
        engine::RectTransform* rootPanel = nullptr;
        // Carries the UIRectangle that draws the invalid band.
        engine::RectTransform* environmentPanel = nullptr;
        engine::RectTransform* battleAreaPanel = nullptr;
        engine::RectTransform* battleAreaOutlinePanel = nullptr;
        // Holds the markers.
        engine::RectTransform* contentPanel = nullptr;

        void Fields(engine::FieldVisitor& v);
    };

    float validBattleAreaWidth = 35000.0f;
    float validBattleAreaLength = 35000.0f;
    float invalidBattleAreaThickness = 35000.0f;
    engine::RectTransform* UICanvas_WorldSpace = nullptr;
    UIPanel_WorldSpace radarMap_UIPanels;
    UIPanel_WorldSpace sateliteMap_UIPanels;
    // Whether the layout operations do anything.
    bool active = true;

    float handeVisualScaleFactor() const { return 1.0f; }

    void Fields(engine::FieldVisitor& v) override;

    // Scene-setup operations; their results are stored with the scene.
    void SetPositionToTheSceneCenter();
    void Set_UICanvas_WorldSpace();
    void SetRadarMapUI_UICanvasWorldSpace();
    void SetSateliteMapUI_UICanvasWorldSpace();

    // Area queries (height ignored, edges count as inside).
    // Inside the valid battle area: |dx| <= W/2 and |dz| <= L/2 from this object.
    bool IsInValidBattleArea(const engine::Vector3& worldPosition) const;
    // In the surrounding band: outside the valid area but within T of it.
    bool IsInInvalidBattleArea(const engine::Vector3& worldPosition) const;
    // Inside the whole environment (valid area plus band).
    bool IsInEnvironmentArea(const engine::Vector3& worldPosition) const;
    // (W + 2T, L + 2T): the size of every panel that covers the whole environment.
    engine::Vector2 EnvironmentSize() const;
    engine::Vector2 ValidBattleAreaSize() const { return {validBattleAreaWidth, validBattleAreaLength}; }

private:
    bool SizesUsable() const;
    void LayoutPanels(const UIPanel_WorldSpace& panels, const char* missingError, const char* which);
};
