#pragma once
// The satellite map of the player's aircraft: a fixed, north-up overview of
// the whole battle area filmed by a static orthographic camera, with one
// pooled marker per tracked unit at its true position and heading. The
// alternative to the radar; the hub shows exactly one of the two. Markers
// sit on a world-space panel (local x = world x, local y = world z, one unit
// per metre); a screen-space square shows the camera's picture.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class RectTransform;
class SceneObject;
class Sprite;
} // namespace engine
class Pool;
class PoolItem;

class FighterSateliteSystem : public engine::Component {
    ENGINE_COMPONENT(FighterSateliteSystem)

    // What to show for the units of one tag.
    struct MapItemInfo {
        std::string tag;
        std::shared_ptr<engine::Sprite> sprite;
        engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
        void Fields(engine::FieldVisitor& v);
    };
    enum class MapPosition : int32_t { TopLeft = 0, TopRight = 1, Center = 2, BottomLeft = 3, BottomRight = 4 };

    engine::SceneObject* sateliteCameraRoot = nullptr;
    engine::Camera* sateliteCamera = nullptr;
    engine::RectTransform* rootPanel_WorldSpace = nullptr;
    engine::RectTransform* contentPanel_WorldSpace = nullptr;
    engine::RectTransform* rootPanel = nullptr;
    engine::RectTransform* backgroundPanel = nullptr;
    std::vector<MapItemInfo> mapItemInfos;
    PoolItem* mapItemPrefab = nullptr;
    // Marker side = ten times this, in metres.
    float mapItemSize = 500.0f;
    // Display side as a share of the shorter side of rootPanel.
    float mapSize = 0.4f;
    MapPosition mapPosition = MapPosition::TopLeft;
    engine::Vector2 mapPositionOffSet{0.0f, 0.0f};
    bool showWhenGameStart = false;

    void Fields(engine::FieldVisitor& v) override;

    // Shows or hides the display; showing recycles every marker and redraws at once.
    virtual void ShowUIMapOnScreen(bool show);
    // Lays out the screen-space square by mapPosition, mapSize and the offset.
    void SetPlayerSateliteMapPosition();

    bool IsShowUIMap() const { return m_IsShowUIMap; }
    // The marker of a unit, or null.
    engine::SceneObject* MarkerOf(engine::SceneObject* unit) const;
    size_t MarkerCount() const { return m_UnitGameObject_SateliteMapItemDic.size(); }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void ApplyShow(bool show);
    void ShowSateliteMap();
    void DrawSateliteMapAllUnit(const MapItemInfo& mapItemInfo);
    void ClearInvalidUIItem();
    void RecycleMarker(engine::SceneObject* marker);
    void KeepPanelToOwnCamera();

    Pool* m_SateliteMapUIItemPool = nullptr;
    std::unordered_map<engine::SceneObject*, engine::SceneObject*> m_UnitGameObject_SateliteMapItemDic;
    std::vector<engine::SceneObject*> m_ClearInvalidUIItemList;
    std::vector<engine::Camera*> m_Cameras;
    bool m_IsShowUIMap = false;
};

template <>
inline const engine::EnumInfo* engine::EnumNames<FighterSateliteSystem::MapPosition>() {
    static EnumInfo info{{{"TopLeft", 0}, {"TopRight", 1}, {"Center", 2}, {"BottomLeft", 3}, {"BottomRight", 4}}};
    return &info;
}
