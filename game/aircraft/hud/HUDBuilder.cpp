/*
 * Creates the HUD as a tree of UI objects under one new canvas and stores pointers to its parts in
 * the aircraft's HUD component. ConfigureHUD finds that component, has BuildHUD make the tree,
 * then passes the returned panel on to the camera. Small helpers place an element and give it an
 * image or a text, which keeps layer and colour uniform. The ladder spacing is read from the
 * component, so those fields must hold their final values before the build.
 */
#include "game/aircraft/hud/HUDBuilder.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIElements.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/CanvasGroup.h"
#include "game/aircraft/camera/FighterCameraSystem.h"
#include "game/aircraft/hud/FighterHUDSystem.h"
#include "game/aircraft/input/FighterMobileInputSystem.h"
#include "game/weapons/FighterMachineGunSystem.h"
#include "game/weapons/hud/GunHUD.h"
#include "game/weapons/hud/HitConfirmation.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/displays/OutlinedText.h"

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

namespace hud {
namespace {

constexpr int UI_LAYER = 5;
const Color HUD_GREEN(0.45f, 1.0f, 0.55f, 1.0f);
const Color HUD_OUTLINE(0.0f, 0.08f, 0.02f, 0.85f);
constexpr int CAPTION_SIZE = 20;
constexpr int READOUT_SIZE = 34;
constexpr int LADDER_RUNGS = 3; // rungs above and below the horizon rung
constexpr int TAPE_MARKS = 36;  // one mark every 10 degrees

// Passes one anchor as both minimum and maximum, so size is the element's real size and pos an
// offset from that anchor point, by default the parent's centre.
RectTransform* Element(engine::Scene& scene, const std::string& name, SceneObject* parent, Vector2 size,
                       Vector2 pos = {0, 0}, Vector2 anchor = {0.5f, 0.5f}) {
    return engine::CreateUIElement(scene, name, parent, UI_LAYER, size, pos, anchor, anchor);
}

// Without a sprite name it falls back to the WHITE sprite. Raycasts are off so that the HUD does
// not take touches meant for controls.
engine::Image* Bar(RectTransform* rt, const char* sprite = nullptr) {
    auto* image = rt->GetObject()->AddComponent<engine::Image>();
    image->SetSprite(content::SpriteAtlas::Get().GetSprite(sprite ? sprite : content::sprites::WHITE));
    image->SetColor(HUD_GREEN);
    image->raycastTarget = false;
    return image;
}

engine::Text* Label(RectTransform* rt, const std::string& text, int size, engine::TextAnchor align) {
    // Outlined and bold: read-outs must stay legible over bright sky and snow on a small screen.
    auto* t = rt->GetObject()->AddComponent<OutlinedText>();
    t->SetOutline(HUD_OUTLINE, size >= 20 ? 2.0f : 1.5f);
    t->SetStyle(engine::FontStyle::Bold);
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(HUD_GREEN);
    t->SetAlignment(align);
    t->raycastTarget = false;
    return t;
}

// Gives letters at the four quarters and otherwise tens of degrees in two digits: 30 becomes "03",
// 120 becomes "12" and 330 becomes "33". The last digit is dropped, so degrees must be a multiple
// of ten.
std::string TapeLabel(int degrees) {
    switch (degrees) {
    case 0: return "N";
    case 90: return "E";
    case 180: return "S";
    case 270: return "W";
    default: {
        std::string label = degrees < 100 ? "0" : "";
        return label += std::to_string(degrees / 10);
    }
    }
}

} // namespace

HUDWidgets BuildHUD(engine::Scene& scene, FighterHUDSystem& hud) {
    HUDWidgets w;
    SceneObject* canvasObject = scene.CreateObject("HUDCanvas");
    canvasObject->SetLayer(UI_LAYER);
    canvasObject->AddComponent<RectTransform>();
    w.canvas = canvasObject->AddComponent<engine::Canvas>();
    w.canvas->sortingOrder = 2;
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;

    // Speed (left) and altitude (right) read-outs with their captions, in one
    // group that the camera fades out in the front view.
    RectTransform* speedPanel = engine::CreateUIElement(scene, "SpeedPanel", canvasObject, UI_LAYER, {0, 0}, {0, 0},
                                                        {0, 0}, {1, 1});
    // The panel is stretched over the whole canvas (anchors 0 to 1, no extra size), so both boxes
    // are offset from the screen centre and one group covers them.
    w.speedPanel = speedPanel->GetObject()->AddComponent<engine::CanvasGroup>();
    RectTransform* speedBox = Element(scene, "SpeedBox", speedPanel->GetObject(), {150, 44}, {-310, 0});
    Label(Element(scene, "SpeedCaption", speedBox->GetObject(), {150, 24}, {0, 36}), "KM/H", CAPTION_SIZE,
          engine::TextAnchor::MiddleRight);
    engine::Text* speed = Label(Element(scene, "SpeedText", speedBox->GetObject(), {150, 44}), "0", READOUT_SIZE,
                                engine::TextAnchor::MiddleRight);
    RectTransform* altBox = Element(scene, "AltBox", speedPanel->GetObject(), {150, 44}, {310, 0});
    Label(Element(scene, "AltCaption", altBox->GetObject(), {150, 24}, {0, 36}), "ALT M", CAPTION_SIZE,
          engine::TextAnchor::MiddleLeft);
    engine::Text* alt = Label(Element(scene, "AltText", altBox->GetObject(), {150, 44}), "0", READOUT_SIZE,
                              engine::TextAnchor::MiddleLeft);

    // Flight-path marker inside its panel.
    RectTransform* vectorPanel = Element(scene, "VectorPanel", canvasObject, {440, 320});
    RectTransform* vector = Element(scene, "FlightPathVector", vectorPanel->GetObject(), {30, 30});
    Bar(vector, content::sprites::CROSSHAIR);

    // Cockpit form: pitch ladder and heading tape.
    RectTransform* cockpit = Element(scene, "CockpitHUD", canvasObject, {440, 400});
    RectTransform* ladderWindow = Element(scene, "PitchLadderWindow", cockpit->GetObject(), {320, 260});
    ladderWindow->GetObject()->AddComponent<engine::RectMask2D>();
    RectTransform* linesParent = Element(scene, "HLinesParent", ladderWindow->GetObject(), {0, 0});
    RectTransform* linesChild = Element(scene, "HLinesChild", linesParent->GetObject(), {0, 0});
    const float oneDegree = hud.cockpitHUDInfo.HLinesOneDegreeValue;
    const float rung = hud.cockpitHUDInfo.HlinesFullDegreeValue * oneDegree;
    // Runs from -4 to 4, one rung beyond LADDER_RUNGS on each side. With the default 8 units per
    // degree and 10 degrees per rung, rungs lie 80 units apart, while the window is 260 high.
    // Counting upwards gives the labels the bottom-first order of HlineTextArray.
    for (int k = -LADDER_RUNGS - 1; k <= LADDER_RUNGS + 1; ++k) {
        RectTransform* r = Element(scene, "HLine" + std::to_string(k), linesChild->GetObject(), {0, 0}, {0, k * rung});
        const float half = k == 0 ? 150.0f : 70.0f;
        const float gap = k == 0 ? 30.0f : 24.0f;
        // Each half bar runs from gap to half on its side: a normal rung has width 70 - 24 = 46
        // and centre 47, so it spans 24 to 70 and leaves the middle free. Rungs below the horizon
        // are thinner.
        Bar(Element(scene, "Left", r->GetObject(), {half - gap, k < 0 ? 1.5f : 2.5f}, {-(half + gap) * 0.5f, 0}));
        Bar(Element(scene, "Right", r->GetObject(), {half - gap, k < 0 ? 1.5f : 2.5f}, {(half + gap) * 0.5f, 0}));
        // The horizon rung has no label, so the ladder holds eight texts: the first four for -40
        // to -10, the last four for 10 to 40.
        if (k != 0)
            Label(Element(scene, "Degrees", r->GetObject(), {44, 22}, {half + 28, 0}), std::to_string(k * 10), 16,
                  engine::TextAnchor::MiddleLeft);
    }
    RectTransform* tape = Element(scene, "HeadingTape", cockpit->GetObject(), {360, 40}, {0, 175});
    tape->GetObject()->AddComponent<engine::RectMask2D>();
    std::vector<RectTransform*> steps;
    // All marks are created at x 0. Their index in steps carries the heading, i * 10 degrees from
    // north, so the order must be kept.
    for (int i = 0; i < TAPE_MARKS; ++i) {
        const int degrees = i * 360 / TAPE_MARKS;
        const bool major = degrees % 30 == 0;
        // The y offsets line up the lower ends: a mark 12 high centred at -12 and one 7 high
        // centred at -14.5 both end at -18.
        RectTransform* mark = Element(scene, "Heading" + std::to_string(degrees), tape->GetObject(), {2, major ? 12.0f : 7.0f},
                                      {0, major ? -12.0f : -14.5f});
        Bar(mark);
        if (major)
            Label(Element(scene, "Label", mark->GetObject(), {36, 20}, {0, 17}), TapeLabel(degrees), 16,
                  engine::TextAnchor::MiddleCenter);
        steps.push_back(mark);
    }
    RectTransform* headingBox = Element(scene, "HeadingBox", cockpit->GetObject(), {64, 28}, {0, 140});
    engine::Text* heading = Label(headingBox, "000", 22, engine::TextAnchor::MiddleCenter);
    Bar(Element(scene, "HeadingPointer", tape->GetObject(), {2, 40}, {0, 0}));

    hud.HUDCanvas = canvasObject;
    hud.mainCamera = engine::Camera::Main();
    hud.vectorHUDInfo.vector = vector;
    hud.vectorHUDInfo.vectorPanel = vectorPanel;
    hud.speedAndAltInfo.speedText = speed;
    hud.speedAndAltInfo.altText = alt;
    hud.cockpitHUDInfo.cockpitPanel = cockpit;
    hud.cockpitHUDInfo.hLinesParent = linesParent;
    hud.cockpitHUDInfo.hLinesChild = linesChild;
    hud.cockpitHUDInfo.DirectionSteps = steps;
    hud.cockpitHUDInfo.directionText = heading;
    // At 4 units per degree, marks 10 degrees apart are 40 units apart, and the 360 wide tape
    // covers 90 degrees of heading.
    hud.cockpitHUDInfo.DirectionStepPerDegreeDistance = 4.0f;
    // The HUD was created before its canvas: collect the ladder's labels now.
    hud.CollectHLineTexts();
    // Switched off only after the labels are collected, because CollectHLineTexts takes texts from
    // active descendants only.
    cockpit->GetObject()->SetActive(false);
    return w;
}

bool ConfigureHUD(engine::Scene& scene, SceneObject* aircraftRoot) {
    // Both checks come before anything is created, so a false result leaves the scene unchanged.
    if (!engine::Alive(aircraftRoot)) return false;
    auto* hud = aircraftRoot->GetComponent<FighterHUDSystem>();
    if (!hud) return false;
    HUDWidgets widgets = BuildHUD(scene, *hud);
    HitConfirmation::Build(scene, aircraftRoot);
    auto* camera = aircraftRoot->GetComponent<FighterCameraSystem>();
    if (camera) camera->speedPanel = widgets.speedPanel;
    if (auto* gun = aircraftRoot->GetComponent<FighterMachineGunSystem>()) {
        GunHUD gunHUD = BuildGunHUD(scene, *gun);
        if (camera) camera->mGPanel = gunHUD.group;
        if (auto* touch = aircraftRoot->GetComponent<FighterMobileInputSystem>())
            touch->machineGunStateUISettings = gunHUD.state;
    }
    return true;
}

} // namespace hud
