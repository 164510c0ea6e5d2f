/*
 * Assembles a radar display from scene objects and wires it to an existing radar component. A flat
 * world-space panel is filmed by an orthographic camera into a texture, and a screen-space canvas
 * shows that texture under rings, labels and a player symbol. The steps depend on each other:
 * panels are created before they are laid out, the texture before the view that shows it, and the
 * radar's references are set once the objects they point to exist. Markers come from an inactive
 * template whose blinking is an animated property registered by name.
 */
#include "game/displays/radar/RadarBuilder.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPropertyRegistry.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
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
#include "game/content/sounds/SoundBank.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/displays/DisplayWidgets.h"
#include "game/displays/UICircle.h"
#include "game/displays/UIRectangle.h"
#include "game/flow/EnvironmentAreaSettings.h"
#include "game/weapons/PoolItem.h"

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace radar {
namespace {

constexpr int UI_LAYER = 5;
// The battle area's initial sizes (EnvironmentAreaSettings), for scenes without one.
constexpr float DEFAULT_AREA = 35000.0f;
constexpr float DEFAULT_BAND = 35000.0f;
// The battle area plus a band on both sides: 35000 + 2 * 35000 = 105000 metres along each axis.
const Vector2 DEFAULT_WHOLE(DEFAULT_AREA + 2.0f * DEFAULT_BAND, DEFAULT_AREA + 2.0f * DEFAULT_BAND);

using display_widgets::Element;
using display_widgets::Picture;
using display_widgets::Stretched;

UICircle* Ring(RectTransform* rt, const Color& color, float thickness) {
    auto* ring = rt->GetObject()->AddComponent<UICircle>();
    ring->thickness = thickness;
    ring->SetColor(color);
    ring->raycastTarget = false;
    return ring;
}

// The static is filled on the first call, so every marker template built later shares this one
// controller.
std::shared_ptr<engine::AnimatorController> MarkerController() {
    static std::shared_ptr<engine::AnimatorController> controller = [] {
        auto blink = std::make_shared<engine::AnimationClip>("RadarMarkerBlink", 0.4f, true);
        // Alpha falls from 1 to 0.1 at 0.2 s and is back at 1 at 0.4 s; first and last key are
        // equal, so a repeat shows no jump.
        blink->AddCurve("", "RadarMarker.blink", engine::Curve({{0.0f, 1.0f}, {0.2f, 0.1f}, {0.4f, 1.0f}}));
        auto still = std::make_shared<engine::AnimationClip>("RadarMarkerStill", 0.4f, true);
        // The constant curve drives the same property as the blink, so a marker that leaves Flash
        // at low alpha is brought back to 1.
        still->AddCurve("", "RadarMarker.blink", engine::Curve({{0.0f, 1.0f}, {0.4f, 1.0f}}));
        return engine::AnimatorController::Builder("RadarMarker")
            .Bool("flash")
            .State("Still", still)
            .State("Flash", blink)
            .DefaultState("Still")
            .Transition("Still", "Flash", {engine::AnimatorCondition::IsTrue("flash")})
            .Transition("Flash", "Still", {engine::AnimatorCondition::IsFalse("flash")})
            .Build();
    }();
    return controller;
}

// The unit sprite and the edge arrow share one colour. The arrow sprite is filled in even when
// arrow is false; only useDirectionSprite differs.
FighterRadarSystem::MapItemInfo Entry(const std::string& tag, const char* unitSprite, const Color& color, bool arrow) {
    auto& atlas = content::SpriteAtlas::Get();
    FighterRadarSystem::MapItemInfo info;
    info.tag = tag;
    info.unitSprite = atlas.GetSprite(unitSprite);
    info.unitColor = color;
    info.useDirectionSprite = arrow;
    info.directionSprite = atlas.GetSprite(content::sprites::RADAR_EDGE_ARROW);
    info.directionSpriteColor = color;
    return info;
}

// The battle area and the marker panel, in metres, centred on the world origin.
EnvironmentAreaSettings::UIPanel_WorldSpace BuildWorldPanels(engine::Scene& scene, SceneObject* root) {
    // All four panels start with size zero and mean nothing until LayOutWorldPanels has sized
    // them. The root is not created here: its RectTransform is taken from the object passed in.
    EnvironmentAreaSettings::UIPanel_WorldSpace p;
    p.rootPanel = root->GetComponent<RectTransform>();
    p.environmentPanel = Element(scene, "RadarEnvironmentPanel", root, RADAR_UI_LAYER, {0, 0});
    // The band keeps the default thickness for now. It has to match the panel's size, so it is set
    // together with it during the layout.
    auto* band = p.environmentPanel->GetObject()->AddComponent<UIRectangle>();
    band->SetColor(Color(0.45f, 0.08f, 0.06f, 0.55f));
    band->raycastTarget = false;
    p.battleAreaPanel = Element(scene, "RadarBattleAreaPanel", root, RADAR_UI_LAYER, {0, 0});
    Picture(p.battleAreaPanel, nullptr, Color(0.05f, 0.22f, 0.10f, 0.6f));
    p.battleAreaOutlinePanel = Element(scene, "RadarBattleAreaOutlinePanel", root, RADAR_UI_LAYER, {0, 0});
    auto* outline = p.battleAreaOutlinePanel->GetObject()->AddComponent<UIRectangle>();
    // One panel unit is one metre, so this outline is 60 metres wide.
    outline->thickness = 60.0f;
    outline->SetColor(Color(0.3f, 0.9f, 0.4f, 0.8f));
    outline->raycastTarget = false;
    p.contentPanel = Element(scene, "RadarContentPanel_WorldSpace", root, RADAR_UI_LAYER, {0, 0});
    return p;
}

void LayOutWorldPanels(engine::Scene& scene, const EnvironmentAreaSettings::UIPanel_WorldSpace& p) {
    std::vector<EnvironmentAreaSettings*> areas;
    scene.FindComponents(areas);
    // With several areas in the scene only the first one found counts; the others are ignored.
    EnvironmentAreaSettings* area = areas.empty() ? nullptr : areas.front();
    if (area) {
        // The layout call takes no arguments, so the panels have to be stored on the area before
        // it runs.
        area->radarMap_UIPanels = p;
        area->SetRadarMapUI_UICanvasWorldSpace();
    } else {
        p.rootPanel->SetSizeDelta(DEFAULT_WHOLE);
        p.environmentPanel->SetSizeDelta(DEFAULT_WHOLE);
        // This thickness leaves a hole of exactly the battle area: the outer edge is at -52500,
        // the inner at -52500 + 35000 = -17500, and twice 17500 is 35000.
        p.environmentPanel->GetObject()->GetComponent<UIRectangle>()->thickness = DEFAULT_BAND;
        p.battleAreaPanel->SetSizeDelta(Vector2(DEFAULT_AREA, DEFAULT_AREA));
        p.battleAreaOutlinePanel->SetSizeDelta(Vector2(DEFAULT_AREA, DEFAULT_AREA));
        p.contentPanel->SetSizeDelta(DEFAULT_WHOLE);
    }
    // The area panels sit over the area's centre; the markers' panel keeps
    // its origin at the world origin (local x = world x, local y = world z).
    const Vector3 c = area ? area->GetTransform()->Position() : Vector3(0.0f);
    for (RectTransform* rt : {p.environmentPanel, p.battleAreaPanel, p.battleAreaOutlinePanel})
        rt->SetAnchoredPosition(Vector2(c.x, c.z));
}

} // namespace

void RegisterRadarMarkerAnimation() {
    engine::AnimationPropertyRegistry::Register("RadarMarker.blink", [](SceneObject* o) -> engine::AnimatedPropertySetter {
        auto* image = o->GetComponent<engine::Image>();
        // An object without an image gets an empty setter, so there is nothing to drive.
        if (!image) return {};
        return [image](float v) {
            // The setter keeps a raw pointer to the image and may be called after the image is
            // gone, hence the check on each call.
            if (!engine::Alive(image)) return;
            // Only alpha is replaced, so the colour given to the marker survives. The curve value
            // is absolute: it overwrites the tint's own alpha instead of scaling it.
            Color tint = image->Tint();
            tint.a = v;
            image->SetTint(tint);
        };
    });
}

PoolItem* BuildRadarMarkerTemplate(engine::Scene& templates) {
    // The controller's clips refer to the property by name, so it is registered before the
    // animator that uses them is set up.
    RegisterRadarMarkerAnimation();
    RectTransform* root = Element(templates, "RadarMarker", nullptr, RADAR_UI_LAYER, {300, 300});
    Picture(root, content::sprites::RADAR_UNIT, Color::White());
    root->GetObject()->AddComponent<engine::Animator>()->controller = MarkerController();
    auto* item = root->GetObject()->AddComponent<PoolItem>();
    // The template itself stays inactive; it serves only as the source for markers.
    root->GetObject()->SetActive(false);
    return item;
}

RadarWidgets BuildRadar(engine::Scene& scene, FighterRadarSystem& radar, const RadarBuildSettings& settings) {
    RadarWidgets w;
    SceneObject* aircraft = radar.GetObject();

    // World-space panel: flat, face down, far below the terrain.
    SceneObject* worldObject = scene.CreateObject("RadarCanvas_WorldSpace");
    worldObject->SetLayer(RADAR_UI_LAYER);
    auto* worldRect = worldObject->AddComponent<RectTransform>();
    w.worldCanvas = worldObject->AddComponent<engine::Canvas>();
    w.worldCanvas->renderMode = engine::RenderMode::WorldSpace;
    // A new canvas lays itself out as an overlay: size and pose once in world mode.
    worldRect->SetSizeDelta(DEFAULT_WHOLE);
    worldObject->GetTransform()->SetPosition(Vector3(0.0f, PANEL_HEIGHT, 0.0f));
    // The quarter turn about x lays the panel flat and maps its local y to world z, which the
    // layout of the area panels relies on.
    worldObject->GetTransform()->SetRotation(engine::Euler(90.0f, 0.0f, 0.0f));
    RectTransform* worldRoot = Element(scene, "RadarRootPanel_WorldSpace", worldObject, RADAR_UI_LAYER, {0, 0});
    const auto panels = BuildWorldPanels(scene, worldRoot->GetObject());
    LayOutWorldPanels(scene, panels);

    // Camera: a level pivot that follows the aircraft, the camera looking down.
    SceneObject* cameraRoot = scene.CreateObject("RadarCameraRoot");
    cameraRoot->GetTransform()->SetPosition(Vector3(0.0f, CAMERA_HEIGHT, 0.0f));
    SceneObject* cameraObject = scene.CreateObject("RadarCamera", cameraRoot);
    cameraObject->GetTransform()->SetLocalEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    w.camera = cameraObject->AddComponent<engine::Camera>();
    w.camera->orthographic = true;
    w.camera->nearClipPlane = 1.0f;
    // The panel is 1000 metres below the camera and the far plane at (-4000 + 5000) * 2 = 2000, so
    // the panel sits midway in the depth range. Moving either height constant keeps that ratio as
    // long as the camera stays above the panel.
    w.camera->farClipPlane = (CAMERA_HEIGHT - PANEL_HEIGHT) * 2.0f;
    w.camera->cullingMask = int32_t(1) << RADAR_UI_LAYER;
    w.camera->clearFlags = engine::CameraClearFlags::SolidColor;
    w.camera->backgroundColor = Color(0.01f, 0.05f, 0.03f, 1.0f);
    w.camera->depth = -10.0f;
    // Sizes of 16 or less, zero and negative ones included, fall back to 512; 17 is the smallest
    // size accepted.
    const int size = settings.textureSize > 16 ? settings.textureSize : 512;
    auto texture = engine::RenderTexture::Create(size, size);
    w.camera->targetTexture = texture;
    // No other camera films the radar's panel.
    std::vector<engine::Camera*> cameras;
    scene.FindComponents(cameras);
    // The list includes the radar camera, which must keep its bit. Only cameras present now are
    // changed: one added later has to leave this layer out of its own mask.
    for (engine::Camera* c : cameras)
        if (c != w.camera) c->cullingMask &= ~(int32_t(1) << RADAR_UI_LAYER);

    // Screen-space frame.
    SceneObject* screenObject = scene.CreateObject("RadarCanvas");
    screenObject->SetLayer(UI_LAYER);
    screenObject->AddComponent<RectTransform>();
    w.screenCanvas = screenObject->AddComponent<engine::Canvas>();
    w.screenCanvas->sortingOrder = 5;
    auto* scaler = screenObject->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    w.rootPanel = Stretched(scene, "RadarRoot", screenObject, UI_LAYER);
    w.backgroundPanel = Element(scene, "RadarBackground", w.rootPanel->GetObject(), UI_LAYER, {252, 252});
    // The mask belongs to the 252-unit square, so the picture, rings, labels and player symbol
    // parented to it below are clipped at its edge.
    w.backgroundPanel->GetObject()->AddComponent<engine::RectMask2D>();
    SceneObject* bg = w.backgroundPanel->GetObject();
    auto* view = Stretched(scene, "RadarView", bg, UI_LAYER)->GetObject()->AddComponent<engine::RawImage>();
    view->SetTexture(texture);
    view->raycastTarget = false;
    Picture(Stretched(scene, "RadarFrame", bg, UI_LAYER), content::sprites::RADAR_BACKGROUND, Color(1, 1, 1, 0.5f));
    const Color ringColor(0.35f, 1.0f, 0.5f, 0.55f);
    // The three starting sizes follow the default radii: 5000 metres fill 252 units, 2500 take
    // 126, and 1000 take 50.4, rounded to 50. Other radii in the settings do not change these
    // sizes; they reach the radar through circleInfoArray.
    RectTransform* detect = Element(scene, "RadarDetectCircle", bg, UI_LAYER, {252, 252});
    Ring(detect, ringColor, 1.5f);
    RectTransform* missile = Element(scene, "MissileAttackCircle", bg, UI_LAYER, {126, 126});
    Ring(missile, Color(1.0f, 0.85f, 0.3f, 0.6f), 1.5f);
    RectTransform* gun = Element(scene, "MachineGunAttackCircle", bg, UI_LAYER, {50, 50});
    Ring(gun, Color(1.0f, 0.45f, 0.3f, 0.6f), 1.5f);
    RectTransform* rose = Stretched(scene, "RadarDirection", bg, UI_LAYER);
    // Each label is anchored to the middle of its side and moved 12 units back inwards, so the
    // letters stay at the border if the square is resized.
    const struct { const char* text; Vector2 anchor; Vector2 pos; } labels[] = {
        {"N", {0.5f, 1.0f}, {0, -12}}, {"E", {1.0f, 0.5f}, {-12, 0}}, {"S", {0.5f, 0.0f}, {0, 12}},
        {"W", {0.0f, 0.5f}, {12, 0}}};
    for (const auto& l : labels) {
        auto* text = Element(scene, std::string("Label") + l.text, rose->GetObject(), UI_LAYER, {24, 20}, l.pos, l.anchor,
                             l.anchor)
                         ->GetObject()
                         ->AddComponent<engine::Text>();
        text->SetText(l.text);
        text->SetFontSize(14);
        // Wrapping the text in std::string compares the characters; comparing the two pointers
        // directly would not.
        text->SetColor(std::string(l.text) == "N" ? Color(1.0f, 0.5f, 0.4f, 1.0f) : Color(0.7f, 1.0f, 0.75f, 1.0f));
        text->SetAlignment(engine::TextAnchor::MiddleCenter);
        text->raycastTarget = false;
    }
    Picture(Element(scene, "RadarPlayer", bg, UI_LAYER, {16, 16}), content::sprites::RADAR_PLAYER, Color::White());

    // The missile warning stays outside RadarRoot: it also works while the display is hidden.
    RectTransform* alert = Element(scene, "MissileAlert", screenObject, UI_LAYER, {240, 64}, {0, -90}, {0.5f, 1.0f},
                                   {0.5f, 1.0f});
    Picture(alert, content::sprites::MISSILE_WARNING, Color(1.0f, 0.25f, 0.2f, 0.9f));
    alert->GetObject()->SetActive(false);
    // The sound source hangs on the aircraft and not on the alert panel, which has just been
    // deactivated, so hiding the panel does not touch it.
    SceneObject* audioObject = scene.CreateObject("MissileAlertAudio", aircraft);
    auto* audio = audioObject->AddComponent<engine::AudioSource>();
    audio->clip = content::SoundBank::Get("MissileWarning");
    audio->loop = false;
    // Without this the alarm could sound as soon as the radar is built.
    audio->playOnAwake = false;

    // The radar's references and settings.
    radar.radarCameraRoot = cameraRoot;
    radar.radarCamera = w.camera;
    radar.rootPanel_WorldSpace = worldRoot;
    radar.contentPanel_WorldSpace = panels.contentPanel;
    radar.rootPanel = w.rootPanel;
    radar.backgroundPanel = w.backgroundPanel;
    radar.directionPanel = rose;
    radar.circleInfoArray.radarDetectCircle = {detect, settings.detectRadius};
    radar.circleInfoArray.missileAttackCircle = {missile, settings.missileRadius};
    radar.circleInfoArray.machineGunAttackCircle = {gun, settings.gunRadius};
    // Entries from an earlier setup are dropped, so building again for the same radar does not
    // double them.
    radar.mapItemInfos.clear();
    for (const std::string& tag : settings.enemyTags)
        radar.mapItemInfos.push_back(Entry(tag, content::sprites::RADAR_UNIT, Color(1.0f, 0.3f, 0.25f, 1.0f), true));
    for (const std::string& tag : settings.allyTags)
        radar.mapItemInfos.push_back(Entry(tag, content::sprites::RADAR_UNIT, Color(0.35f, 0.75f, 1.0f, 1.0f), false));
    // The missile tag is read here once; changing it on the radar afterwards does not update this
    // entry.
    radar.mapItemInfos.push_back(Entry(radar.missileTag, content::sprites::RADAR_MISSILE, Color(1.0f, 0.8f, 0.2f, 1.0f), true));
    // The template goes into the running engine's template scene, not into the scene being built,
    // so an engine must be current. Each build adds a new template.
    radar.mapItemPrefab = BuildRadarMarkerTemplate(engine::Engine::Current()->Scenes().TemplateScene());
    // Markers about 14 UI units wide on a 252-unit display at no zoom.
    radar.mapItemSize = settings.detectRadius * 0.1f;
    radar.mapPositon = settings.position;
    radar.mapPositonOffSet = settings.offset;
    radar.missileAlertUI = alert;
    radar.missileAlertAudio = audio;
    radar.showWhenGameStart = settings.showWhenGameStart;

    // Touch input is optional; an aircraft without it still gets the complete radar.
    if (auto* touch = aircraft->GetComponent<FighterMobileInputSystem>()) {
        touch->RadarRoot = w.rootPanel;
        touch->RadarBackground = w.backgroundPanel;
    }
    return w;
}

// Uses the default build settings and drops the returned widgets. Both checks come before anything
// is created, so a false result leaves the scene unchanged.
bool ConfigureRadar(engine::Scene& scene, SceneObject* aircraftRoot) {
    if (!engine::Alive(aircraftRoot)) return false;
    auto* radar = aircraftRoot->GetComponent<FighterRadarSystem>();
    if (!radar) return false;
    BuildRadar(scene, *radar);
    return true;
}

} // namespace radar
