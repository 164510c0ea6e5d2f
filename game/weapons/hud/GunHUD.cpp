/*
 * Creates the gun's canvas and elements once, then wires them to the components that drive them.
 * GunSight receives the cross-hair panel and the muzzle, MachineGunStateUISettings receives the
 * symbols and texts it recolours, and the gun's machineGunHUDInfo receives the panel, images and
 * texts. Some elements are held by more than one of these, so a change to one can show up through
 * another. The element tree has to exist before the wiring, because the wiring only copies
 * pointers.
 */
#include "game/weapons/hud/GunHUD.h"

#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElements.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/displays/OutlinedText.h"
#include "game/weapons/FighterMachineGunSystem.h"
#include "game/weapons/hud/GunSight.h"
#include "game/weapons/hud/MachineGunStateUISettings.h"

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

namespace {

constexpr int UI_LAYER = 5;
const Color GUN_GREEN(0.45f, 1.0f, 0.55f, 1.0f);
const Color GUN_TOUCH(1.0f, 0.85f, 0.3f, 1.0f);
const Color OVERHEAT_RED(1.0f, 0.22f, 0.16f, 1.0f);
const Color OUTLINE(0.0f, 0.06f, 0.02f, 0.85f);

// The defaults pin an element to its parent's centre, so pos is an offset from there. Anchors {0,
// 0} to {1, 1} with a zero size stretch it over the whole parent instead.
RectTransform* Element(engine::Scene& scene, const std::string& name, SceneObject* parent, Vector2 size,
                       Vector2 pos = {0, 0}, Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f}) {
    return engine::CreateUIElement(scene, name, parent, UI_LAYER, size, pos, anchorMin, anchorMax);
}

engine::Image* Picture(RectTransform* rt, const char* sprite, const Color& color) {
    auto* image = rt->GetObject()->AddComponent<engine::Image>();
    image->SetSprite(content::SpriteAtlas::Get().GetSprite(sprite));
    image->SetColor(color);
    // HUD pictures take no pointer hits, so they cannot swallow a click or touch meant for a
    // control beneath them.
    image->raycastTarget = false;
    return image;
}

engine::Text* Label(RectTransform* rt, const std::string& text, int32_t size, const Color& color,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    auto* label = rt->GetObject()->AddComponent<OutlinedText>();
    label->SetOutline(OUTLINE, 1.5f);
    label->SetStyle(engine::FontStyle::Bold);
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(align);
    // Text wider than its box runs past the edge instead of wrapping, so a long bullet count stays
    // on one line.
    label->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    label->raycastTarget = false;
    return label;
}

} // namespace

// gun.openFirePoint must be set before the call, since its pointer is copied here and a later
// change is not followed. The returned GunHUD holds plain pointers and frees nothing.
GunHUD BuildGunHUD(engine::Scene& scene, FighterMachineGunSystem& gun) {
    GunHUD hud;
    SceneObject* canvasObject = scene.CreateObject("GunHUDCanvas");
    canvasObject->SetLayer(UI_LAYER);
    canvasObject->AddComponent<RectTransform>();
    hud.canvas = canvasObject->AddComponent<engine::Canvas>();
    hud.canvas->sortingOrder = 9;
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    hud.group = canvasObject->AddComponent<engine::CanvasGroup>();
    hud.group->blocksRaycasts = false;

    // The cross-hair panel, shown while the gun button is held.
    RectTransform* area = Element(scene, "GunSightArea", canvasObject, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    hud.fireGunPanel = Element(scene, "FireGunPanel", area->GetObject(), {120, 120});
    // GunSight::LateUpdate finds this child by the name "CrossHair", so the two strings have to
    // change together.
    RectTransform* crossHair = Element(scene, "CrossHair", hud.fireGunPanel->GetObject(), {76, 76});
    engine::Image* crossHairImage = Picture(crossHair, content::sprites::CROSSHAIR, GUN_GREEN);
    // A sibling of the cross-hair rather than its child: it moves with the panel, yet stays as it
    // is when GunSight hides the cross-hair picture.
    RectTransform* warning = Element(scene, "OverheatWarning", hud.fireGunPanel->GetObject(), {200, 30}, {0, -64});
    engine::Text* warningText = Label(warning, "OVERHEAT", 26, OVERHEAT_RED);
    warning->GetObject()->SetActive(false);
    hud.fireGunPanel->GetObject()->SetActive(false);
    // Sits on the canvas object, not on the panel, because the panel goes inactive whenever the
    // gun button is released.
    auto* sight = canvasObject->AddComponent<GunSight>();
    sight->muzzle = gun.openFirePoint;
    sight->sight = hud.fireGunPanel;

    // The state display, bottom right above the missile panel.
    RectTransform* panel = Element(scene, "GunStatePanel", canvasObject, {230, 86}, {-130, 168}, {1, 0}, {1, 0});
    engine::Text* title = Label(Element(scene, "Title", panel->GetObject(), {100, 26}, {-62, 28}), "GUN", 20, GUN_GREEN);
    engine::Text* num = Label(Element(scene, "Num", panel->GetObject(), {110, 26}, {52, 28}), "0", 20, GUN_GREEN);
    const float gaugeWidth = 200.0f;
    Picture(Element(scene, "HeatFrame", panel->GetObject(), {gaugeWidth + 8, 30}, {0, -2}), content::sprites::GUN_HEAT_FRAME,
            Color(1.0f, 1.0f, 1.0f, 0.8f));
    engine::Image* heat =
        Picture(Element(scene, "Heat", panel->GetObject(), {gaugeWidth, 22}, {0, -2}), content::sprites::GUN_HEAT_GAUGE,
                GUN_GREEN);
    // As a filled image the gauge shows heat through its fill amount alone, with no resizing of
    // the element.
    heat->SetType(engine::ImageType::Filled);
    heat->SetFillMethod(engine::FillMethod::Horizontal);
    heat->SetFillAmount(0.0f);
    // A full gauge fills three quarters of the image: mark where the gun overheats.
    const float limitX = -gaugeWidth * 0.5f + gaugeWidth * FighterMachineGunSystem::HEAT_GAUGE_FULL_FILL;
    // With a full-gauge fill of 0.75, limitX is -100 + 200 * 0.75 = 50, a quarter of the gauge
    // short of its right end.
    Picture(Element(scene, "HeatLimit", panel->GetObject(), {3, 32}, {limitX, -2}), content::sprites::WHITE, OVERHEAT_RED);
    RectTransform* bullets = Element(scene, "Bullets", panel->GetObject(), {gaugeWidth, 18}, {0, -30});
    for (int i = 0; i < GUN_HUD_BULLET_SYMBOLS; ++i) {
        // Centres the row on its parent with 20 units between symbols: for ten symbols, i = 0
        // gives -4.5 * 20 = -90 and i = 9 gives 90.
        const float x = (static_cast<float>(i) - 0.5f * (GUN_HUD_BULLET_SYMBOLS - 1)) * 20.0f;
        Picture(Element(scene, "Bullet" + std::to_string(i), bullets->GetObject(), {7, 17}, {x, 0}),
                content::sprites::BULLET_ICON, GUN_GREEN);
    }
    auto* state = panel->GetObject()->AddComponent<MachineGunStateUISettings>();
    state->bulletUIParent = bullets;
    state->bulletText = title;
    state->bulletNum = num;
    state->bulletColor = GUN_GREEN;
    state->bulletColorMobile = GUN_TOUCH;
    // Has to follow the assignments above, because SetColor reads the colours and recolours the
    // symbols and texts it finds at that moment.
    state->SetColor(false);
    hud.state = state;

    auto& h = gun.machineGunHUDInfo;
    h.fireGunPanel = hud.fireGunPanel;
    h.crossHairImage = crossHairImage;
    h.crossHairImageNormalColor = GUN_GREEN;
    h.crossHairImageOverheatColor = OVERHEAT_RED;
    h.heatImage = heat;
    h.HeatImageNormalColor = GUN_GREEN;
    h.HeatImageOverheatColor = OVERHEAT_RED;
    h.overheatWarningText = warningText;
    // The same text object is state->bulletNum, so the gun's count and the keyboard or touch
    // colour meet on one element.
    h.bulletNumText = num;
    return hud;
}
