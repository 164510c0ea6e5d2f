/*
 * Keeps one pooled marker per tagged unit on a world-space panel and places it by the unit's world
 * position and yaw. Showing the map empties the unit-to-marker table and redraws at once; after
 * that LateUpdate redraws for as long as the shown flag is set. A redraw lays out the screen
 * square, goes through the tag entries to add, move or drop markers, and ends by dropping those
 * whose units are gone. Start must fetch the pool before the first draw, because new markers come
 * only from it.
 */
#include "game/displays/FighterSateliteSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/displays/DisplayWidgets.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"

using engine::Alive;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {
bool Present(const SceneObject* o) { return Alive(o) && o->ActiveInHierarchy(); }
} // namespace

void FighterSateliteSystem::MapItemInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "tag", tag);
    engine::Field(v, "sprite", sprite);
    engine::Field(v, "color", color);
}

void FighterSateliteSystem::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "sateliteCameraRoot", sateliteCameraRoot);
    engine::Field(v, "sateliteCamera", sateliteCamera);
    engine::Field(v, "rootPanel_WorldSpace", rootPanel_WorldSpace);
    engine::Field(v, "contentPanel_WorldSpace", contentPanel_WorldSpace);
    engine::Field(v, "rootPanel", rootPanel);
    engine::Field(v, "backgroundPanel", backgroundPanel);
    engine::Field(v, "mapItemInfos", mapItemInfos);
    engine::Field(v, "mapItemPrefab", mapItemPrefab);
    engine::Field(v, "mapItemSize", mapItemSize);
    engine::Field(v, "mapSize", mapSize);
    engine::Field(v, "mapPosition", mapPosition);
    engine::Field(v, "mapPositionOffSet", mapPositionOffSet);
    engine::Field(v, "showWhenGameStart", showWhenGameStart);
}

// Without a prefab or a manager the pool stays null; the map can still be shown, but drawing stops
// at the first unit that needs a new marker.
void FighterSateliteSystem::Start() {
    if (Alive(mapItemPrefab)) {
        if (PoolManager* manager = PoolManager::GetInstance())
            m_SateliteMapUIItemPool = manager->GetPool_AutoCreate(mapItemPrefab);
    }
    SetPlayerSateliteMapPosition();
    // The start-up state is the map's own business: stand-ins that override
    // the hub's operation see only the hub's calls.
    ApplyShow(showWhenGameStart);
}

void FighterSateliteSystem::LateUpdate() {
    if (m_IsShowUIMap) ShowSateliteMap();
}

void FighterSateliteSystem::KeepPanelToOwnCamera() {
    if (Alive(rootPanel_WorldSpace) && Alive(sateliteCamera))
        display_widgets::KeepLayerToCamera(rootPanel_WorldSpace->GetObject()->Layer(), sateliteCamera, m_Cameras);
}

void FighterSateliteSystem::ShowUIMapOnScreen(bool show) { ApplyShow(show); }

void FighterSateliteSystem::ApplyShow(bool show) {
    if (Alive(rootPanel_WorldSpace)) rootPanel_WorldSpace->GetObject()->SetActive(show);
    if (Alive(rootPanel)) rootPanel->GetObject()->SetActive(show);
    // A hidden map needs no picture: its camera rests.
    if (Alive(sateliteCamera) && sateliteCamera->Enabled() != show) sateliteCamera->SetEnabled(show);
    if (show) {
        for (auto& [unit, marker] : m_UnitGameObject_SateliteMapItemDic) RecycleMarker(marker);
        m_UnitGameObject_SateliteMapItemDic.clear();
        ShowSateliteMap();
    }
    // Hiding leaves the markers in the table; they go back to the pool at the next show.
    m_IsShowUIMap = show;
}

void FighterSateliteSystem::SetPlayerSateliteMapPosition() {
    if (!Alive(rootPanel) || !Alive(backgroundPanel)) return;
    const Vector2 size = rootPanel->Size();
    // A 1920 by 1080 panel with mapSize 0.4 gives a side of 432 and R = 216. TopLeft then puts the
    // square at (216, -216) from the corner, so with a centred pivot and no offset its edges touch
    // the panel's edges.
    const float a = std::min(size.x, size.y) * mapSize;
    const float R = a * 0.5f;
    Vector2 anchor{0.5f, 0.5f};
    Vector2 c{0.0f, 0.0f};
    switch (mapPosition) {
    case MapPosition::TopLeft: anchor = {0, 1}, c = {R, -R}; break;
    case MapPosition::TopRight: anchor = {1, 1}, c = {-R, -R}; break;
    case MapPosition::Center: anchor = {0.5f, 0.5f}, c = {0, 0}; break;
    case MapPosition::BottomLeft: anchor = {0, 0}, c = {R, R}; break;
    case MapPosition::BottomRight: anchor = {1, 0}, c = {-R, R}; break;
    }
    backgroundPanel->SetAnchors(anchor, anchor);
    backgroundPanel->SetAnchoredPosition(c + mapPositionOffSet);
    backgroundPanel->SetSizeDelta(Vector2(a, a));
}

SceneObject* FighterSateliteSystem::MarkerOf(SceneObject* unit) const {
    auto it = m_UnitGameObject_SateliteMapItemDic.find(unit);
    return it == m_UnitGameObject_SateliteMapItemDic.end() ? nullptr : it->second;
}

void FighterSateliteSystem::ShowSateliteMap() {
    // The main view must never film the map's panel, whichever camera came first.
    KeepPanelToOwnCamera();
    SetPlayerSateliteMapPosition();
    // The table is keyed by unit, so two entries with the same tag share one marker and the later
    // entry sets its look.
    for (const MapItemInfo& entry : mapItemInfos) DrawSateliteMapAllUnit(entry);
    ClearInvalidUIItem();
}

void FighterSateliteSystem::DrawSateliteMapAllUnit(const MapItemInfo& entry) {
    if (!Alive(sateliteCameraRoot) || !Alive(sateliteCamera) || !Alive(contentPanel_WorldSpace)) return;
    engine::Scene* scene = GetScene();
    if (!scene) return;
    const float s = mapItemSize * 10.0f;
    const float h = sateliteCamera->orthographicSize;
    const Vector3 centre = sateliteCameraRoot->GetTransform()->Position();
    engine::Transform* content = contentPanel_WorldSpace->GetTransform();
    const std::vector<SceneObject*> units = scene->FindObjectsWithTag(entry.tag);
    for (SceneObject* unit : units) {
        // A unit skipped here keeps its marker until ClearInvalidUIItem runs at the end of the
        // same redraw.
        if (!Present(unit)) continue;
        engine::Transform* ut = unit->GetTransform();
        const Vector3 p = ut->Position();
        const Vector3 d = p - centre;
        auto it = m_UnitGameObject_SateliteMapItemDic.find(unit);
        // Written as a negated inside test so that a NaN position counts as outside. With h =
        // 5000, a unit 4999 m east of the centre is drawn and one at exactly 5000 m is not.
        if (!(std::abs(d.x) < h && std::abs(d.z) < h)) {
            if (it != m_UnitGameObject_SateliteMapItemDic.end()) {
                SceneObject* marker = it->second;
                m_UnitGameObject_SateliteMapItemDic.erase(it);
                RecycleMarker(marker);
            }
            continue;
        }
        SceneObject* marker = nullptr;
        if (it != m_UnitGameObject_SateliteMapItemDic.end()) {
            if (Alive(it->second)) marker = it->second;
            // The marker itself went away (scene teardown): forget it and make a new one.
            else m_UnitGameObject_SateliteMapItemDic.erase(it);
        }
        if (!marker) {
            if (!m_SateliteMapUIItemPool) return;
            marker = m_SateliteMapUIItemPool->SpawnGameObjectPoolItem(content->Position(), engine::Quaternion(1, 0, 0, 0));
            if (!marker) return;
            marker->GetTransform()->SetParent(content, false);
            m_UnitGameObject_SateliteMapItemDic[unit] = marker;
        }
        engine::Transform* mt = marker->GetTransform();
        // A pooled marker may still carry the state of an earlier unit, so size, sprite, colour
        // and pose are written anew on each pass.
        mt->SetLocalScale(Vector3(1.0f, 1.0f, 1.0f));
        if (auto* rt = marker->GetComponent<engine::RectTransform>()) rt->SetSizeDelta(Vector2(s, s));
        if (auto* image = marker->GetComponent<engine::Image>()) {
            image->SetSprite(entry.sprite);
            image->SetColor(entry.color);
        }
        // The absolute position is used, not the offset d, because the panel's axes are the
        // world's: a unit at (1200, 300, -800) goes to (1200, -800) and its height is dropped.
        mt->SetLocalPosition(Vector3(p.x, p.z, 0.0f));
        // Yaw grows clockwise seen from above while a z rotation grows counter-clockwise, hence
        // the minus: a heading of 90 degrees becomes -90, which turns a sprite drawn pointing up
        // towards local +x.
        mt->SetLocalEulerAngles(Vector3(0.0f, 0.0f, -ut->EulerAngles().y));
    }
}

// Looks for dead or inactive units; those out of view are dropped by the draw pass. The keys are
// collected first because erasing inside the loop would invalidate its iterator.
void FighterSateliteSystem::ClearInvalidUIItem() {
    for (auto& [unit, marker] : m_UnitGameObject_SateliteMapItemDic) {
        if (Present(unit)) continue;
        RecycleMarker(marker);
        m_ClearInvalidUIItemList.push_back(unit);
    }
    for (SceneObject* unit : m_ClearInvalidUIItemList) m_UnitGameObject_SateliteMapItemDic.erase(unit);
    m_ClearInvalidUIItemList.clear();
}

// Does not touch the table: the caller has to drop the entry. A marker that is already dead or has
// no PoolItem is left as it is.
void FighterSateliteSystem::RecycleMarker(SceneObject* marker) {
    if (!Alive(marker)) return;
    if (auto* item = marker->GetComponent<PoolItem>()) item->Recycle();
}
