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
#include "game/aircraft/hud/FighterHUDSystem.h"
#include "game/content/sprites/SpriteAtlas.h"

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

namespace hud {
namespace {

constexpr int UI_LAYER = 5;
const Color HUD_GREEN(0.35f, 1.0f, 0.45f, 0.9f);
constexpr int LADDER_RUNGS = 3; // rungs above and below the horizon rung
constexpr int TAPE_MARKS = 36;  // one mark every 10 degrees

RectTransform* Element(engine::Scene& scene, const std::string& name, SceneObject* parent, Vector2 size,
                       Vector2 pos = {0, 0}, Vector2 anchor = {0.5f, 0.5f}) {
    return engine::CreateUIElement(scene, name, parent, UI_LAYER, size, pos, anchor, anchor);
}

engine::Image* Bar(RectTransform* rt, const char* sprite = nullptr) {
    auto* image = rt->GetObject()->AddComponent<engine::Image>();
    image->SetSprite(content::SpriteAtlas::Get().GetSprite(sprite ? sprite : content::sprites::WHITE));
    image->SetColor(HUD_GREEN);
    image->raycastTarget = false;
    return image;
}

engine::Text* Label(RectTransform* rt, const std::string& text, int size, engine::TextAnchor align) {
    auto* t = rt->GetObject()->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(HUD_GREEN);
    t->SetAlignment(align);
    t->raycastTarget = false;
    return t;
}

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

    // Speed (left) and altitude (right) read-outs with their captions.
    RectTransform* speedBox = Element(scene, "SpeedBox", canvasObject, {110, 34}, {-300, 0});
    Label(Element(scene, "SpeedCaption", speedBox->GetObject(), {110, 18}, {0, 28}), "KM/H", 13,
          engine::TextAnchor::MiddleRight);
    engine::Text* speed = Label(Element(scene, "SpeedText", speedBox->GetObject(), {110, 34}), "0", 24,
                                engine::TextAnchor::MiddleRight);
    RectTransform* altBox = Element(scene, "AltBox", canvasObject, {110, 34}, {300, 0});
    Label(Element(scene, "AltCaption", altBox->GetObject(), {110, 18}, {0, 28}), "ALT M", 13,
          engine::TextAnchor::MiddleLeft);
    engine::Text* alt = Label(Element(scene, "AltText", altBox->GetObject(), {110, 34}), "0", 24,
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
    for (int k = -LADDER_RUNGS - 1; k <= LADDER_RUNGS + 1; ++k) {
        RectTransform* r = Element(scene, "HLine" + std::to_string(k), linesChild->GetObject(), {0, 0}, {0, k * rung});
        const float half = k == 0 ? 150.0f : 70.0f;
        const float gap = k == 0 ? 30.0f : 24.0f;
        Bar(Element(scene, "Left", r->GetObject(), {half - gap, k < 0 ? 1.5f : 2.5f}, {-(half + gap) * 0.5f, 0}));
        Bar(Element(scene, "Right", r->GetObject(), {half - gap, k < 0 ? 1.5f : 2.5f}, {(half + gap) * 0.5f, 0}));
        if (k != 0)
            Label(Element(scene, "Degrees", r->GetObject(), {40, 18}, {half + 26, 0}), std::to_string(k * 10), 13,
                  engine::TextAnchor::MiddleLeft);
    }
    RectTransform* tape = Element(scene, "HeadingTape", cockpit->GetObject(), {360, 40}, {0, 175});
    tape->GetObject()->AddComponent<engine::RectMask2D>();
    std::vector<RectTransform*> steps;
    for (int i = 0; i < TAPE_MARKS; ++i) {
        const int degrees = i * 360 / TAPE_MARKS;
        const bool major = degrees % 30 == 0;
        RectTransform* mark = Element(scene, "Heading" + std::to_string(degrees), tape->GetObject(), {2, major ? 12.0f : 7.0f},
                                      {0, major ? -12.0f : -14.5f});
        Bar(mark);
        if (major)
            Label(Element(scene, "Label", mark->GetObject(), {34, 16}, {0, 16}), TapeLabel(degrees), 13,
                  engine::TextAnchor::MiddleCenter);
        steps.push_back(mark);
    }
    RectTransform* headingBox = Element(scene, "HeadingBox", cockpit->GetObject(), {52, 22}, {0, 142});
    engine::Text* heading = Label(headingBox, "000", 16, engine::TextAnchor::MiddleCenter);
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
    hud.cockpitHUDInfo.DirectionStepPerDegreeDistance = 4.0f;
    // The HUD was created before its canvas: collect the ladder's labels now.
    hud.CollectHLineTexts();
    cockpit->GetObject()->SetActive(false);
    return w;
}

bool ConfigureHUD(engine::Scene& scene, SceneObject* aircraftRoot) {
    if (!engine::Alive(aircraftRoot)) return false;
    auto* hud = aircraftRoot->GetComponent<FighterHUDSystem>();
    if (!hud) return false;
    BuildHUD(scene, *hud);
    return true;
}

} // namespace hud
