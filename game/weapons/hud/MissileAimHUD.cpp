/*
 * Builds the missile aiming canvas, the marker templates and the two missile stock panels, and
 * hands them to a FighterMissileSystem. Elements seen directly go into the scene, while the marker
 * and the aim state symbol go into the separate templates scene. The blink property is registered
 * first, because the marker's animation clips refer to it by name. The stock panels then write
 * their fill images into the system's mount arrays and their texts into MissileStateUISettings,
 * from where the system's own text pointers are copied.
 */
#include "game/weapons/hud/MissileAimHUD.h"

#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationPropertyRegistry.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UIElements.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/displays/OutlinedText.h"
#include "game/weapons/FighterMissileSystem.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/hud/MissileStateUISettings.h"

using engine::Color;
using engine::RectTransform;
using engine::SceneObject;
using engine::Vector2;

namespace {

constexpr int UI_LAYER = 5;

RectTransform* Element(engine::Scene& scene, const std::string& name, SceneObject* parent, Vector2 size,
                       Vector2 pos = {0, 0}, Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f}) {
    return engine::CreateUIElement(scene, name, parent, UI_LAYER, size, pos, anchorMin, anchorMax);
}

engine::Image* Picture(RectTransform* rt, const char* sprite, const Color& color) {
    auto* image = rt->GetObject()->AddComponent<engine::Image>();
    image->SetSprite(content::SpriteAtlas::Get().GetSprite(sprite));
    image->SetColor(color);
    return image;
}

// The dark outline keeps the label readable over a bright sky, and overflow lets a long unit name
// run past its box on one line.
engine::Text* Label(RectTransform* rt, const std::string& text, int32_t size, const Color& color) {
    auto* label = rt->GetObject()->AddComponent<OutlinedText>();
    label->SetOutline(Color(0.0f, 0.0f, 0.0f, 0.85f), 1.5f);
    label->SetStyle(engine::FontStyle::Bold);
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    return label;
}

// Built on the first call and kept in a static, so the markers share one controller instead of
// each building its own clips and states.
std::shared_ptr<engine::AnimatorController> MarkerController() {
    static std::shared_ptr<engine::AnimatorController> controller = [] {
        auto blink = std::make_shared<engine::AnimationClip>("MarkerBlink", 0.5f, true);
        // The empty path means the object that carries the Animator, here the marker root with its
        // Image. The value falls from 1 to 0.15 at 0.25 s and is back at 1 at 0.5 s, so the end
        // joins the start without a jump.
        blink->AddCurve("", "AimMarker.blink", engine::Curve({{0.0f, 1.0f}, {0.25f, 0.15f}, {0.5f, 1.0f}}));
        auto still = std::make_shared<engine::AnimationClip>("MarkerStill", 0.5f, true);
        // Holds the same property at 1 instead of leaving it alone: a marker that leaves Flash in
        // mid-blink, say at 0.15, would otherwise stay faint.
        still->AddCurve("", "AimMarker.blink", engine::Curve({{0.0f, 1.0f}, {0.5f, 1.0f}}));
        // The bool "flash" alone moves the marker between the two states, and both directions are
        // needed for the blink to stop again.
        return engine::AnimatorController::Builder("AimMarker")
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

// The marker: a box picture with its type label above and the unit's name below.
PoolItem* BuildMarkerTemplate(engine::Scene& templates) {
    // Has no parent: the template is the root of its own small tree in the templates scene, not a
    // part of the visible canvas.
    RectTransform* root = Element(templates, "AimMarker", nullptr, {32, 32});
    // White leaves the sprite's own colours unchanged until one of the target or ally colours set
    // in BuildMissileAimHUD is applied.
    Picture(root, content::sprites::TARGET_MARKER, Color::White());
    // Anchored to the top edge of the box, and the name below to its bottom edge, so both keep
    // their distance if the box changes size.
    RectTransform* type = Element(templates, "Type", root->GetObject(), {80, 18}, {0, 14}, {0.5f, 1.0f}, {0.5f, 1.0f});
    Label(type, "TGT", 14, Color::White());
    RectTransform* name = Element(templates, "Name", root->GetObject(), {160, 18}, {0, -14}, {0.5f, 0.0f}, {0.5f, 0.0f});
    Label(name, "", 12, Color(0.85f, 0.95f, 0.85f, 1.0f));
    root->GetObject()->AddComponent<engine::Animator>()->controller = MarkerController();
    auto* item = root->GetObject()->AddComponent<PoolItem>();
    // Only a pattern to copy from, so it is switched off once it is complete.
    root->GetObject()->SetActive(false);
    return item;
}

// A row of mount symbols (outer image, inner image as its first child,
// the inner one filled as the mount reloads) and the stock texts.
SceneObject* BuildMissilePanel(engine::Scene& scene, SceneObject* parent, const char* title,
                               std::vector<FighterMissileSystem::MissileInfo>& mounts, bool special,
                               RectTransform*& symbolParent, engine::Text*& titleText, engine::Text*& numText) {
    // Both missile kinds use this same place at the bottom right, so the two panels share one spot
    // on the screen.
    RectTransform* panel = Element(scene, std::string(title) + "Panel", parent, {220, 90}, {-130, 60}, {1, 0}, {1, 0});
    titleText = Label(Element(scene, "Title", panel->GetObject(), {100, 26}, {-50, 30}), title, 20, Color::White());
    numText = Label(Element(scene, "Num", panel->GetObject(), {100, 26}, {50, 30}), "0", 20, Color::White());
    symbolParent = Element(scene, "Mounts", panel->GetObject(), {200, 50}, {0, -12});
    // The mount array must already have its final size, since one symbol is built per entry and
    // entries added later get no stateImage. An empty array gives a panel with its texts and no
    // symbols.
    const size_t n = mounts.size();
    for (size_t i = 0; i < n; ++i) {
        // Centres the row with 26 units between mounts: four mounts land at -39, -13, 13 and 39,
        // and a single one at 0. The unsigned n - 1 is evaluated only inside the loop, where n is
        // at least 1.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * 26.0f;
        RectTransform* outer = Element(scene, "Mount" + std::to_string(i), symbolParent->GetObject(), {22, 44}, {x, 0});
        Picture(outer, special ? content::sprites::SPECIAL_MISSILE_ICON_OUTER : content::sprites::MISSILE_ICON_OUTER,
                Color::White());
        // Same size as the outer picture and centred on it, so the filling part lines up with its
        // outline.
        RectTransform* inner = Element(scene, "Inner", outer->GetObject(), {22, 44});
        engine::Image* fill =
            Picture(inner, special ? content::sprites::SPECIAL_MISSILE_ICON_INNER : content::sprites::MISSILE_ICON_INNER,
                    Color::White());
        fill->SetType(engine::ImageType::Filled);
        fill->SetFillMethod(engine::FillMethod::Vertical);
        // Links the mount to its picture; the array belongs to the missile system, which can then
        // show reloading through the fill amount.
        mounts[i].stateImage = fill;
    }
    return panel->GetObject();
}

} // namespace

// Maps the name used by the marker clips to code that sets the image's alpha. The name must match
// the one in MarkerController exactly.
void RegisterAimMarkerAnimation() {
    engine::AnimationPropertyRegistry::Register("AimMarker.blink", [](SceneObject* o) -> engine::AnimatedPropertySetter {
        auto* image = o->GetComponent<engine::Image>();
        // An object without an Image gets an empty setter, so there is nothing to animate on it.
        if (!image) return {};
        return [image](float v) {
            // The setter keeps a plain pointer that can outlive the image, so it is checked on
            // each call.
            if (!engine::Alive(image)) return;
            Color tint = image->Tint();
            // Only the alpha is replaced; the tint's red, green and blue are read back and kept.
            tint.a = v;
            image->SetTint(tint);
        };
    });
}

// The mount arrays in system must be filled before this call. It overwrites the system's HUD
// references, and the MissileAimHUD it returns holds pointers to the same elements.
MissileAimHUD BuildMissileAimHUD(engine::Scene& scene, engine::Scene& templates, FighterMissileSystem& system) {
    RegisterAimMarkerAnimation();
    MissileAimHUD hud;
    SceneObject* canvasObject = scene.CreateObject("MissileAimCanvas");
    canvasObject->SetLayer(UI_LAYER);
    hud.canvas = canvasObject->AddComponent<engine::Canvas>();
    // One above the gun HUD's canvas, which uses 9, and below the hit marker's, which uses 12.
    hud.canvas->sortingOrder = 10;

    // Full-screen panel, pivot in its centre: marker positions are centre-relative.
    hud.panel = Element(scene, "AimPanel", canvasObject, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    hud.markerTemplate = BuildMarkerTemplate(templates);

    auto& h = system.m_AimSystemHUDInfo;
    h.UICamera = nullptr; // overlay canvas: screen pixels are its world space
    h.UIPanel = hud.panel;
    h.UIItemPrefab = hud.markerTemplate;
    auto& atlas = content::SpriteAtlas::Get();
    // Sprite and colour travel together, so a marker can change its look in one step between
    // target, ally and locked.
    h.targetUISpriteItem = {atlas.GetSprite(content::sprites::TARGET_MARKER), Color(1.0f, 0.35f, 0.3f, 1.0f)};
    h.targetUILabelColor = Color(1.0f, 0.35f, 0.3f, 1.0f);
    h.allyUISpriteItem = {atlas.GetSprite(content::sprites::ALLY_MARKER), Color(0.35f, 1.0f, 0.45f, 1.0f)};
    h.allyUILabelColor = Color(0.35f, 1.0f, 0.45f, 1.0f);

    RectTransform* single = Element(scene, "SingleLockCursor", hud.panel->GetObject(), {32, 32});
    Picture(single, content::sprites::LOCK_CURSOR_SINGLE, Color(1.0f, 0.9f, 0.2f, 1.0f));
    h.aimSingleTargetHUDInfo.aimCursor = single;
    h.aimSingleTargetHUDInfo.targetLockedUISpriteItem = {atlas.GetSprite(content::sprites::TARGET_MARKER_LOCKED),
                                                         Color(1.0f, 0.15f, 0.1f, 1.0f)};

    // A full-screen panel of its own holds the multi-target cursor and the aim states, so they can
    // be shown or hidden together without touching the single cursor.
    RectTransform* multiPanel = Element(scene, "MultiTargetPanel", hud.panel->GetObject(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
    RectTransform* multi = Element(scene, "MultiLockCursor", multiPanel->GetObject(), {32, 32});
    Picture(multi, content::sprites::LOCK_CURSOR_MULTI, Color(0.3f, 0.9f, 1.0f, 1.0f));
    auto& m = h.aimMultiTargetHUDInfo;
    m.aimMultiTargetPanel = multiPanel;
    m.aimCursor = multi;
    m.targetLockedUISpriteItem = {atlas.GetSprite(content::sprites::TARGET_MARKER_LOCKED), Color(0.3f, 0.8f, 1.0f, 1.0f)};
    m.missileAimUIPanel = Element(scene, "MissileAimStates", multiPanel->GetObject(), {200, 24}, {0, -180});
    // Another template without a parent: the row above starts empty and this symbol is what it is
    // meant to be filled with.
    RectTransform* state = Element(templates, "MissileAimState", nullptr, {20, 20});
    Picture(state, content::sprites::MISSILE_AIM_STATE, Color::White());
    m.missileAimUI = state->GetObject();
    // Locked and unlocked differ in alpha as well as hue: 0.35 keeps a waiting symbol faint beside
    // a solid red one.
    m.missileAimUIItemUnLockedColor = Color(1.0f, 1.0f, 1.0f, 0.35f);
    m.missileAimUIItemLockedColor = Color(1.0f, 0.2f, 0.15f, 1.0f);

    // Created before the panels, because BuildMissilePanel writes the symbol parent and both texts
    // straight into its fields through references.
    auto* stateSettings = canvasObject->AddComponent<MissileStateUISettings>();
    system.generalMissileUIPanel =
        BuildMissilePanel(scene, canvasObject, "MSL", system.generalMissileInfoArray, false,
                          stateSettings->generalMissileStateUIParent, stateSettings->generalMissileText,
                          stateSettings->generalMissileNum);
    system.specialMissileUIPanel =
        BuildMissilePanel(scene, canvasObject, "AAM", system.specialMissileInfoArray, true,
                          stateSettings->specialMissileStateUIParent, stateSettings->specialMissileText,
                          stateSettings->specialMissileNum);
    // These copies must follow both BuildMissilePanel calls, which are what set the two number
    // texts.
    system.generalMissileNumText = stateSettings->generalMissileNum;
    system.specialMissileNumText = stateSettings->specialMissileNum;
    stateSettings->OuterMissileColor = Color(0.8f, 0.9f, 0.8f, 1.0f);
    stateSettings->InnerMissileColor = Color(0.3f, 1.0f, 0.4f, 1.0f);
    stateSettings->OuterMissileColorMobile = Color(1.0f, 1.0f, 1.0f, 0.8f);
    stateSettings->InnerMissileColorMobile = Color(1.0f, 0.85f, 0.3f, 1.0f);
    // Comes last, once the references and the four colours above are in place.
    stateSettings->SetColor(false);
    hud.missileState = stateSettings;
    return hud;
}
