/*
 * Builds the satellite map as a chain: a face-down canvas over the world carries panels and
 * markers, an orthographic camera above films it with the terrain into a render texture, and a
 * screen canvas shows that texture in a square. BuildSatelliteMap runs the chain and then fills
 * the FighterSateliteSystem with the panels, camera, tag list and marker template it works from.
 * Sizes and centre come from the scene's EnvironmentAreaSettings, or from the defaults around the
 * world origin. ConfigureSatelliteMap is the entry for an aircraft root, using the default
 * settings.
 */
#include "game/displays/satellite/SatelliteMapBuilder.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/aircraft/input/FighterMobileInputSystem.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/displays/DisplayWidgets.h"
#include "game/displays/UIRectangle.h"
#include "game/displays/satellite/SatelliteCameraLook.h"
#include "game/flow/EnvironmentAreaSettings.h"
#include "game/weapons/PoolItem.h"

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace satellite {
namespace {

constexpr int UI_LAYER = 5;
// The terrain and the world's scenery stay on the default layer.
constexpr int SCENERY_LAYER = 0;
// The battle area's initial sizes (EnvironmentAreaSettings), for scenes without one.
constexpr float DEFAULT_AREA = 35000.0f;
// The band lies on both sides of the area, so a default map measures 35000 + 2 * 35000 = 105000
// across.
constexpr float DEFAULT_BAND = 35000.0f;

using display_widgets::Element;
using display_widgets::Picture;
using display_widgets::Stretched;

UIRectangle* Frame(RectTransform* rt, const Color& color, float thickness) {
    auto* frame = rt->GetObject()->AddComponent<UIRectangle>();
    frame->thickness = thickness;
    frame->SetColor(color);
    frame->raycastTarget = false;
    return frame;
}

FighterSateliteSystem::MapItemInfo Entry(const std::string& tag, const char* sprite, const Color& color) {
    FighterSateliteSystem::MapItemInfo info;
    info.tag = tag;
    info.sprite = content::SpriteAtlas::Get().GetSprite(sprite);
    info.color = color;
    return info;
}

// With several areas in the scene the first one found wins; null tells the callers to use the
// defaults.
EnvironmentAreaSettings* FindArea(engine::Scene& scene) {
    std::vector<EnvironmentAreaSettings*> areas;
    scene.FindComponents(areas);
    return areas.empty() ? nullptr : areas.front();
}

// The band, the area and its outline (over the area's centre) and the
// markers' panel (origin at the world origin: local x = world x, local y = world z).
RectTransform* BuildWorldPanels(engine::Scene& scene, SceneObject* root, EnvironmentAreaSettings* area) {
    EnvironmentAreaSettings::UIPanel_WorldSpace p;
    p.rootPanel = root->GetComponent<RectTransform>();
    p.environmentPanel = Element(scene, "SateliteEnvironmentPanel", root, SATELLITE_UI_LAYER, {0, 0});
    UIRectangle* band = Frame(p.environmentPanel, Color(0.55f, 0.06f, 0.04f, 0.35f), DEFAULT_BAND);
    p.battleAreaPanel = Element(scene, "SateliteBattleAreaPanel", root, SATELLITE_UI_LAYER, {0, 0});
    // Alpha 0 keeps the panel invisible, so the terrain shows through inside the battle area.
    Picture(p.battleAreaPanel, nullptr, Color(1.0f, 1.0f, 1.0f, 0.0f));
    p.battleAreaOutlinePanel = Element(scene, "SateliteBattleAreaOutlinePanel", root, SATELLITE_UI_LAYER, {0, 0});
    Frame(p.battleAreaOutlinePanel, Color(0.35f, 1.0f, 0.45f, 0.9f), 150.0f);
    p.contentPanel = Element(scene, "SateliteContentPanel_WorldSpace", root, SATELLITE_UI_LAYER, {0, 0});
    const Vector2 whole(DEFAULT_AREA + 2.0f * DEFAULT_BAND, DEFAULT_AREA + 2.0f * DEFAULT_BAND);
    if (area) {
        // The panels have to be handed over before the layout call, which takes no arguments and
        // works from what the area holds.
        area->sateliteMap_UIPanels = p;
        area->SetSateliteMapUI_UICanvasWorldSpace();
    } else {
        p.rootPanel->SetSizeDelta(whole);
        p.environmentPanel->SetSizeDelta(whole);
        band->thickness = DEFAULT_BAND;
        p.battleAreaPanel->SetSizeDelta(Vector2(DEFAULT_AREA, DEFAULT_AREA));
        p.battleAreaOutlinePanel->SetSizeDelta(Vector2(DEFAULT_AREA, DEFAULT_AREA));
        p.contentPanel->SetSizeDelta(whole);
    }
    // The canvas is turned flat, so world z becomes panel y. contentPanel is left out of the loop:
    // it stays at the origin, and a marker can take its world x and z as its position unchanged.
    const Vector3 c = area ? area->GetTransform()->Position() : Vector3(0.0f);
    for (RectTransform* rt : {p.environmentPanel, p.battleAreaPanel, p.battleAreaOutlinePanel})
        rt->SetAnchoredPosition(Vector2(c.x, c.z));
    return p.contentPanel;
}

} // namespace

// A root object of its own in the template scene, switched off so that only copies taken from it
// show. The white picture leaves the sprite's own colours as they are.
PoolItem* BuildSatelliteMarkerTemplate(engine::Scene& templates) {
    RectTransform* root = Element(templates, "SateliteMarker", nullptr, SATELLITE_UI_LAYER, {5000, 5000});
    Picture(root, content::sprites::RADAR_UNIT, Color::White());
    auto* item = root->GetObject()->AddComponent<PoolItem>();
    root->GetObject()->SetActive(false);
    return item;
}

SatelliteWidgets BuildSatelliteMap(engine::Scene& scene, FighterSateliteSystem& map, const SatelliteBuildSettings& settings) {
    SatelliteWidgets w;
    SceneObject* aircraft = map.GetObject();
    EnvironmentAreaSettings* area = FindArea(scene);
    const Vector3 centre = area ? area->GetTransform()->Position() : Vector3(0.0f);
    const Vector2 valid = area ? area->ValidBattleAreaSize() : Vector2(DEFAULT_AREA, DEFAULT_AREA);
    // The floor of 1 keeps the camera size and the marker size above zero when the area reports no
    // size.
    const float longer = std::max({valid.x, valid.y, 1.0f});
    // Half the longer side plus the margin beyond each edge: 35000 * (0.5 + 0.1) = 21000. A
    // negative margin counts as 0, so the battle area is not cropped.
    const float halfSide = longer * (0.5f + std::max(settings.margin, 0.0f));

    // World-space panel: flat, face down, high over the battle area.
    SceneObject* worldObject = scene.CreateObject("SateliteCanvas_WorldSpace");
    worldObject->SetLayer(SATELLITE_UI_LAYER);
    auto* worldRect = worldObject->AddComponent<RectTransform>();
    w.worldCanvas = worldObject->AddComponent<engine::Canvas>();
    w.worldCanvas->renderMode = engine::RenderMode::WorldSpace;
    // A new canvas lays itself out as an overlay: size and pose once in world mode.
    worldRect->SetSizeDelta(Vector2(DEFAULT_AREA + 2.0f * DEFAULT_BAND));
    // The panel has to lie below the camera to be filmed: 14000 - 12000 leaves 2000 between them,
    // beyond the near plane.
    worldObject->GetTransform()->SetPosition(Vector3(0.0f, PANEL_HEIGHT, 0.0f));
    worldObject->GetTransform()->SetRotation(engine::Euler(90.0f, 0.0f, 0.0f));
    RectTransform* worldRoot = Element(scene, "SateliteRootPanel_WorldSpace", worldObject, SATELLITE_UI_LAYER, {0, 0});
    RectTransform* content = BuildWorldPanels(scene, worldRoot->GetObject(), area);

    // The satellite: a static root over the area's centre, the camera looking straight down, north up.
    SceneObject* cameraRoot = scene.CreateObject("SateliteCameraRoot");
    cameraRoot->GetTransform()->SetPosition(Vector3(centre.x, CAMERA_HEIGHT, centre.z));
    SceneObject* cameraObject = scene.CreateObject("SateliteCamera", cameraRoot);
    cameraObject->GetTransform()->SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    w.camera = cameraObject->AddComponent<engine::Camera>();
    w.camera->orthographic = true;
    w.camera->orthographicSize = halfSide;
    w.camera->nearClipPlane = 1.0f;
    // Deep enough for the lowest ground; the renderer also measures its reach
    // from the camera to the map's far corners, so those must fit in too.
    w.camera->farClipPlane = CAMERA_HEIGHT + 2000.0f + halfSide * 1.5f;
    // Only bits 0 and 17 are set, so objects on other layers stay out of the picture.
    w.camera->cullingMask = (int32_t(1) << SCENERY_LAYER) | (int32_t(1) << SATELLITE_UI_LAYER);
    w.camera->clearFlags = engine::CameraClearFlags::SolidColor;
    w.camera->backgroundColor = Color(0.03f, 0.06f, 0.10f, 1.0f);
    // SatelliteCameraLook relies on this camera drawing before the others, so its depth has to
    // stay below theirs.
    w.camera->depth = -11.0f;
    // Must sit on the camera's own object, because that is where it looks up the Camera.
    cameraObject->AddComponent<SatelliteCameraLook>();
    // Sizes of 16 or less, zero and negatives included, fall back to 512.
    const int size = settings.textureSize > 16 ? settings.textureSize : 512;
    auto texture = engine::RenderTexture::Create(size, size);
    w.camera->targetTexture = texture;
    std::vector<engine::Camera*> cameras;
    scene.FindComponents(cameras);
    // Clears the map layer's bit in the other cameras, or the panels would hang in their view of
    // the sky. Cameras added to the scene later are not covered.
    for (engine::Camera* c : cameras)
        if (c != w.camera) c->cullingMask &= ~(int32_t(1) << SATELLITE_UI_LAYER);

    // Screen-space square.
    SceneObject* screenObject = scene.CreateObject("SateliteCanvas");
    screenObject->SetLayer(UI_LAYER);
    screenObject->AddComponent<RectTransform>();
    w.screenCanvas = screenObject->AddComponent<engine::Canvas>();
    w.screenCanvas->sortingOrder = 5;
    auto* scaler = screenObject->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    // At 1920 by 1080 both ratios to the reference are 1.5, so the 288-unit square covers 432
    // pixels.
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    w.rootPanel = Stretched(scene, "SateliteRoot", screenObject, UI_LAYER);
    w.backgroundPanel = Element(scene, "SateliteBackground", w.rootPanel->GetObject(), UI_LAYER, {288, 288});
    w.backgroundPanel->GetObject()->AddComponent<engine::RectMask2D>();
    SceneObject* bg = w.backgroundPanel->GetObject();
    auto* view = Stretched(scene, "SateliteView", bg, UI_LAYER)->GetObject()->AddComponent<engine::RawImage>();
    view->SetTexture(texture);
    view->raycastTarget = false;
    Frame(Stretched(scene, "SateliteFrame", bg, UI_LAYER), Color(0.7f, 1.0f, 0.75f, 0.7f), 2.0f);
    auto* north = Element(scene, "SateliteNorth", bg, UI_LAYER, {24, 20}, {0, -12}, {0.5f, 1.0f}, {0.5f, 1.0f})
                      ->GetObject()
                      ->AddComponent<engine::Text>();
    north->SetText("N");
    north->SetFontSize(14);
    north->SetColor(Color(1.0f, 0.5f, 0.4f, 1.0f));
    north->SetAlignment(engine::TextAnchor::MiddleCenter);
    north->raycastTarget = false;

    map.sateliteCameraRoot = cameraRoot;
    map.sateliteCamera = w.camera;
    map.rootPanel_WorldSpace = worldRoot;
    map.contentPanel_WorldSpace = content;
    map.rootPanel = w.rootPanel;
    map.backgroundPanel = w.backgroundPanel;
    // Emptied first, so building again does not list each tag twice.
    map.mapItemInfos.clear();
    for (const std::string& tag : settings.enemyTags)
        map.mapItemInfos.push_back(Entry(tag, content::sprites::RADAR_UNIT, Color(1.0f, 0.3f, 0.25f, 1.0f)));
    for (const std::string& tag : settings.allyTags)
        map.mapItemInfos.push_back(Entry(tag, content::sprites::RADAR_UNIT, Color(0.35f, 0.75f, 1.0f, 1.0f)));
    std::string playerTag = settings.playerTag;
    // With the setting empty, an aircraft tagged "Player" gets an entry for that tag; an untagged
    // one gets no entry at all.
    if (playerTag.empty() && aircraft->Tag() != "Untagged") playerTag = aircraft->Tag();
    if (!playerTag.empty())
        map.mapItemInfos.push_back(Entry(playerTag, content::sprites::RADAR_PLAYER, Color(1.0f, 1.0f, 0.4f, 1.0f)));
    map.mapItemPrefab = BuildSatelliteMarkerTemplate(engine::Engine::Current()->Scenes().TemplateScene());
    // Markers about 18 UI units wide on the 288-unit square: the map's side over 16.
    map.mapItemSize = halfSide * 2.0f / 16.0f / 10.0f;
    map.mapPosition = settings.position;
    map.mapPositionOffSet = settings.offset;
    map.showWhenGameStart = settings.showWhenGameStart;
    if (auto* touch = aircraft->GetComponent<FighterMobileInputSystem>()) {
        touch->SateliteRoot = w.rootPanel;
        touch->SateliteBackground = w.backgroundPanel;
    }
    return w;
}

bool ConfigureSatelliteMap(engine::Scene& scene, SceneObject* aircraftRoot) {
    // Both checks come before any building, so a false result leaves the scene unchanged.
    if (!engine::Alive(aircraftRoot)) return false;
    auto* map = aircraftRoot->GetComponent<FighterSateliteSystem>();
    if (!map) return false;
    BuildSatelliteMap(scene, *map);
    return true;
}

} // namespace satellite
