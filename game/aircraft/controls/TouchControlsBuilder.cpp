/*
 * Builds the touch layout in code: a canvas, one inactive panel on it, and the controls inside
 * that panel. Small helpers create an element, give it a picture and put a caption on it, and
 * Button combines them. The finished controls are stored on the aircraft's
 * FighterMobileInputSystem, whose mobileInputPanel also serves as the mark that the layout exists.
 */
#include "game/aircraft/controls/TouchControlsBuilder.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIElements.h"
#include "game/aircraft/controls/UprightLabel.h"
#include "game/aircraft/controls/VirtualButton.h"
#include "game/aircraft/controls/VirtualJoyStick.h"
#include "game/aircraft/input/FighterMobileInputSystem.h"
#include "game/content/sprites/SpriteAtlas.h"

namespace touch_controls {

namespace {

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

constexpr int UI_LAYER = 5;
const Color FACE(0.08f, 0.12f, 0.16f, 0.55f);
const Color RIM(0.85f, 0.92f, 1.0f, 0.75f);
const Color LABEL(0.92f, 0.96f, 1.0f, 0.95f);
const Color FIRE(0.75f, 0.18f, 0.12f, 0.6f);

// Anchors as fractions of the parent, x to the right and y upwards.
const Vector2 BOTTOM_LEFT{0, 0}, BOTTOM_RIGHT{1, 0}, TOP_LEFT{0, 1};

RectTransform* Element(engine::Scene& scene, const std::string& name, SceneObject* parent, Vector2 size, Vector2 pos,
                       Vector2 anchor) {
    // The same point serves as both anchors, so the element keeps a fixed size and its position
    // counts from that point of the parent.
    return engine::CreateUIElement(scene, name, parent, UI_LAYER, size, pos, anchor, anchor);
}

engine::Image* Picture(RectTransform* rt, const char* sprite, const Color& color, bool touchable) {
    auto* image = rt->GetObject()->AddComponent<engine::Image>();
    image->SetSprite(content::SpriteAtlas::Get().GetSprite(sprite));
    image->SetColor(color);
    // Decides whether the picture catches the finger. Parts drawn on top of a control pass false,
    // so the press reaches the control beneath.
    image->raycastTarget = touchable;
    return image;
}

void Caption(engine::Scene& scene, RectTransform* on, const std::string& text, int size) {
    // Anchors from (0, 0) to (1, 1) with no extra size stretch the label over its whole parent,
    // which lets the alignment centre the text.
    RectTransform* rt = engine::CreateUIElement(scene, "Label", on->GetObject(), UI_LAYER, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    auto* t = rt->GetObject()->AddComponent<engine::Text>();
    t->SetText(text);
    t->SetFontSize(size);
    t->SetColor(LABEL);
    t->SetStyle(engine::FontStyle::Bold);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    // Otherwise the text would take presses meant for the button under it.
    t->raycastTarget = false;
    rt->GetObject()->AddComponent<UprightLabel>();
}

VirtualButton* Button(engine::Scene& scene, SceneObject* panel, const std::string& name, const std::string& label,
                      Vector2 size, Vector2 pos, Vector2 anchor, const Color& face, int labelSize) {
    RectTransform* rt = Element(scene, name, panel, size, pos, anchor);
    auto* button = rt->GetObject()->AddComponent<VirtualButton>();
    button->BGImage = Picture(rt, content::sprites::ROUND_BUTTON, face, true);
    // A face 170 units wide shrinks to 144.5 while pressed.
    button->BGScaleWhenPress = 0.85f;
    Caption(scene, rt, label, labelSize);
    return button;
}

} // namespace

bool ConfigureTouchControls(engine::Scene& scene, SceneObject* aircraftRoot) {
    if (!engine::Alive(aircraftRoot)) return false;
    auto* touch = aircraftRoot->GetComponent<FighterMobileInputSystem>();
    // An aircraft that already has a panel is refused before anything is created, so a second call
    // cannot leave a duplicate canvas.
    if (!touch || touch->mobileInputPanel) return false;

    SceneObject* canvasObject = scene.CreateObject("TouchControlsCanvas");
    canvasObject->SetLayer(UI_LAYER);
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 3;
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    // Sizes and positions below are in units of this 1280 by 720 layout; a 2560 by 1440 screen
    // draws them twice as large.
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;

    // The whole layout in one panel, which the touch input mirrors for left hands.
    RectTransform* panel = engine::CreateUIElement(scene, "MobileInputPanel", canvasObject, UI_LAYER, {0, 0}, {0, 0},
                                                   {0, 0}, {1, 1});
    SceneObject* p = panel->GetObject();
    // Hidden until the aircraft chooses touch play; the controls wake (and
    // find their pictures) when it is shown.
    p->SetActive(false);

    // Left thumb: thrust (bottom to top) and the guns beside it.
    RectTransform* thrust = Element(scene, "ThrustSlider", p, {86, 330}, {78, 215}, BOTTOM_LEFT);
    // This picture takes the touch for the whole slider, since the fill and the handle let it
    // through.
    Picture(thrust, content::sprites::PANEL, FACE, true);
    RectTransform* fill =
        engine::CreateUIElement(scene, "Fill", thrust->GetObject(), UI_LAYER, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    Picture(fill, content::sprites::WHITE, Color(0.4f, 0.8f, 1.0f, 0.35f), false);
    RectTransform* handle =
        engine::CreateUIElement(scene, "Handle", thrust->GetObject(), UI_LAYER, {12, 40}, {0, 0}, {0, 0}, {1, 0});
    // The handle is stretched across the slider's width plus 12 units, so it is 98 wide on the
    // 86-unit slider and overhangs both sides.
    Picture(handle, content::sprites::BUTTON, RIM, false);
    auto* slider = thrust->GetObject()->AddComponent<engine::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->SetDirection(engine::SliderDirection::BottomToTop);
    // Starts at zero thrust without telling listeners of a change.
    slider->SetValueWithoutNotify(0.0f);
    // The caption gets an element of its own on the panel, not on the slider, so it can stand
    // above the slider.
    Caption(scene, Element(scene, "ThrustCaption", p, {120, 36}, {78, 405}, BOTTOM_LEFT), "THR", 22);

    // Offsets count from the bottom-left corner, so larger values move a button right and up,
    // towards the middle of the screen.
    touch->MachineGunButton = Button(scene, p, "MachineGunButton", "GUN", {170, 170}, {250, 120}, BOTTOM_LEFT, FIRE, 30);
    touch->MissileButton = Button(scene, p, "MissileButton", "MSL", {140, 140}, {390, 250}, BOTTOM_LEFT, FIRE, 28);
    touch->ChangeTargetButton = Button(scene, p, "ChangeTargetButton", "TGT", {104, 104}, {235, 305}, BOTTOM_LEFT, FACE, 22);
    // Less urgent switches along the top, beside the radar.
    touch->ChangeMissileTypeButton = Button(scene, p, "ChangeMissileTypeButton", "TYPE", {96, 72}, {330, -52}, TOP_LEFT, FACE, 20);
    // Here y is negative because the anchor is the top edge. A spacing of 110 leaves 14 units
    // between buttons 96 wide.
    touch->ChangeViewButton = Button(scene, p, "ChangeViewButton", "VIEW", {96, 72}, {440, -52}, TOP_LEFT, FACE, 20);
    touch->ChangeMapButton = Button(scene, p, "ChangeMapButton", "MAP", {96, 72}, {550, -52}, TOP_LEFT, FACE, 20);

    // Right thumb: the stick, above the missile read-out in the corner.
    // Drawn at half scale, as the input's mirroring expects.
    RectTransform* stick = Element(scene, "RightJoyStick", p, {480, 480}, {-175, 290}, BOTTOM_RIGHT);
    // The 480-unit base is drawn 240 wide, and its knob shrinks with it from 200 to 100.
    stick->GetObject()->GetTransform()->SetLocalScale(engine::Vector3(0.5f, 0.5f, 1.0f));
    auto* joystick = stick->GetObject()->AddComponent<VirtualJoyStick>();
    // The base is touchable and the knob is not, so a press on the knob still reaches the object
    // that holds the joystick.
    joystick->backgroundImage = Picture(stick, content::sprites::JOYSTICK_BASE, Color(1, 1, 1, 0.55f), true);
    // Anchored at the base's centre, so that position (0, 0) is the knob's place of rest.
    RectTransform* knob = Element(scene, "Knob", stick->GetObject(), {200, 200}, {0, 0}, {0.5f, 0.5f});
    joystick->joystickImage = Picture(knob, content::sprites::JOYSTICK_KNOB, Color(1, 1, 1, 0.85f), false);
    touch->RightJoyStick = joystick;

    touch->ThrustSlider = slider;
    // From here on a further call for this aircraft returns false.
    touch->mobileInputPanel = panel;
    return true;
}

} // namespace touch_controls
