#pragma once
// The radar display of the player's aircraft: a square, heading-up map of the
// surroundings with range rings, a compass rose, one pooled marker per tracked
// unit, edge arrows for units beyond reach and a missile warning. Markers sit
// on a world-space panel (local x = world x, local y = world z) filmed by an
// orthographic camera that follows the aircraft; a screen-space frame shows
// the picture. The display zooms in while the attack target is in range.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {
class AudioSource;
class Camera;
class RectTransform;
class SceneObject;
class Sprite;
} // namespace engine
class Pool;
class PoolItem;

class FighterRadarSystem : public engine::Component {
    ENGINE_COMPONENT(FighterRadarSystem)

    // One range ring: its graphic on the screen and its range in metres.
    struct CircleInfo {
        engine::RectTransform* circleTransform = nullptr;
        float radius = 2000.0f;
        void Fields(engine::FieldVisitor& v);
    };
    // The three rings; the detect radius is the radar's reach and the
    // reference of all sizes.
    struct CircleInfoArray {
        CircleInfo radarDetectCircle;
        CircleInfo missileAttackCircle;
        CircleInfo machineGunAttackCircle;
        void Fields(engine::FieldVisitor& v);
    };
    // What to show for the units of one tag.
    struct MapItemInfo {
        std::string tag;
        std::shared_ptr<engine::Sprite> unitSprite;
        engine::Color unitColor{1.0f, 1.0f, 1.0f, 1.0f};
        bool useDirectionSprite = false;
        std::shared_ptr<engine::Sprite> directionSprite;
        engine::Color directionSpriteColor{1.0f, 1.0f, 1.0f, 1.0f};
        void Fields(engine::FieldVisitor& v);
    };
    enum class MapPosition : int32_t { TopLeft = 0, TopRight = 1, Center = 2, BottomLeft = 3, BottomRight = 4 };

    engine::SceneObject* radarCameraRoot = nullptr;
    engine::Camera* radarCamera = nullptr;
    engine::RectTransform* rootPanel_WorldSpace = nullptr;
    engine::RectTransform* contentPanel_WorldSpace = nullptr;
    engine::RectTransform* rootPanel = nullptr;
    engine::RectTransform* backgroundPanel = nullptr;
    engine::RectTransform* directionPanel = nullptr;
    CircleInfoArray circleInfoArray;
    std::vector<MapItemInfo> mapItemInfos;
    PoolItem* mapItemPrefab = nullptr;
    float mapItemSize = 285.0f;
    float mapSize = 0.35f;
    MapPosition mapPositon = MapPosition::TopLeft;
    engine::Vector2 mapPositonOffSet{0.0f, 0.0f};
    std::string missileTag = "Missile";
    engine::RectTransform* missileAlertUI = nullptr;
    engine::AudioSource* missileAlertAudio = nullptr;
    bool showWhenGameStart = true;

    // Raised for each existing marker that is updated (unit, marker).
    engine::CallbackList<engine::SceneObject*, engine::SceneObject*> RadarUIItemAnimationEvent;

    void Fields(engine::FieldVisitor& v) override;

    // Shows or hides the display; showing recycles every marker and redraws at once.
    virtual void ShowUIMapOnScreen(bool show);
    // Per-frame zoom step towards the range band of the attack target (none: back to no zoom).
    virtual void FadeScaleEvent(engine::SceneObject* attackTarget);
    // Moves the radar camera over the aircraft and sets its zoom.
    void UpdateCamera();
    // Lays out the screen-space display (square, anchors, rings).
    void SetPlayerRadarSystemPosition();

    float CurrentCircleScale() const { return m_CurrentCircleScale; }
    float RadarRadius() const { return m_RadarRadius; }
    engine::Vector2 RadarCenterPosition() const { return m_RadarCenterPosition; }
    bool IsShowUIMap() const { return m_IsShowUIMap; }
    // The marker of a unit, or null.
    engine::SceneObject* MarkerOf(engine::SceneObject* unit) const;
    size_t MarkerCount() const { return m_UnitGameObject_RadarItemDic.size(); }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    friend struct FighterRadarSystemTestAccess;

    void ShowMap(bool show);
    void ShowPlayerRadar();
    void DrawRadarAllUnit(const MapItemInfo& mapItemInfo);
    void DrawRadarAllAttackPlayerMissile(const MapItemInfo& mapItemInfo);
    void DetectAllAttackPlayerMissile();
    void ClearInvalidUIItem();
    void MissileAlertUpdate(bool alert);

    // The unit's direction from the aircraft in the camera root's axes.
    engine::Vector3 LocalOffset(engine::SceneObject* unit) const;
    bool WithinReach(const engine::Vector3& local) const;
    float MarkerSize() const;
    // Marker set-up shared by new and reused markers.
    void SetUpMarker(engine::SceneObject* marker, const std::shared_ptr<engine::Sprite>& sprite,
                     const engine::Color& color) const;
    // The unit's marker, a new one from the pool when it had none (isNew
    // then true); null when the pool cannot give one.
    engine::SceneObject* MarkerFor(engine::SceneObject* unit, bool& isNew);
    void RecycleMarker(engine::SceneObject* marker);
    // Draws one unit; returns false when it is beyond reach without arrow.
    // `arrowFlashOff`: an existing edge arrow sets "flash" false instead of raising the event.
    void DrawUnit(engine::SceneObject* unit, const MapItemInfo& info, bool arrowFlashOff);
    bool CanDraw() const;

    float m_MissileAlertTimer = 0.0f;
    float m_CurrentCircleScale = 1.0f;
    float m_RadarRadius = 0.0f;
    engine::Vector2 m_RadarCenterPosition{0.0f, 0.0f};
    std::unordered_map<engine::SceneObject*, engine::SceneObject*> m_UnitGameObject_RadarItemDic;
    Pool* m_RadarUIItemPool = nullptr;
    std::vector<engine::SceneObject*> m_ClearInvalidUIItemList;
    std::vector<engine::SceneObject*> m_UnitScratch; // this frame's units of one tag
    std::vector<engine::Camera*> m_Cameras;
    bool m_IsShowUIMap = false;
};

template <>
inline const engine::EnumInfo* engine::EnumNames<FighterRadarSystem::MapPosition>() {
    static EnumInfo info{{{"TopLeft", 0}, {"TopRight", 1}, {"Center", 2}, {"BottomLeft", 3}, {"BottomRight", 4}}};
    return &info;
}
