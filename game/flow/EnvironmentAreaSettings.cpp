/*
 * Turns three numbers, the width, the length and the band thickness, into panel sizes, and answers
 * whether a world position lies in the inner area, the band around it or neither. The layout
 * operations check `active` first, then their references, then the sizes, and write only when all
 * of that holds. Both maps share one layout routine and differ only in the panel set and the error
 * wording. The area queries use the same three numbers but ignore `active` and measure from this
 * object's current position.
 */
#include "game/flow/EnvironmentAreaSettings.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/displays/UIRectangle.h"

using engine::Log;
using engine::Vector2;
using engine::Vector3;

void EnvironmentAreaSettings::UIPanel_WorldSpace::Fields(engine::FieldVisitor& v) {
    Field(v, "rootPanel", rootPanel);
    Field(v, "environmentPanel", environmentPanel);
    Field(v, "battleAreaPanel", battleAreaPanel);
    Field(v, "battleAreaOutlinePanel", battleAreaOutlinePanel);
    Field(v, "contentPanel", contentPanel);
}

void EnvironmentAreaSettings::Fields(engine::FieldVisitor& v) {
    Field(v, "validBattleAreaWidth", validBattleAreaWidth);
    Field(v, "validBattleAreaLength", validBattleAreaLength);
    Field(v, "invalidBattleAreaThickness", invalidBattleAreaThickness);
    Field(v, "UICanvas_WorldSpace", UICanvas_WorldSpace);
    Field(v, "radarMap_UIPanels", radarMap_UIPanels);
    Field(v, "sateliteMap_UIPanels", sateliteMap_UIPanels);
    Field(v, "active", active);
}

// The area queries subtract only the position, so after this call the area is centred on the world
// origin. Rotation and scale play no part in those tests: the area stays aligned with the world x
// and z axes.
void EnvironmentAreaSettings::SetPositionToTheSceneCenter() {
    if (!active) return;
    engine::Transform* t = GetTransform();
    t->SetPosition({0.0f, 0.0f, 0.0f});
    t->SetRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    t->SetLocalScale({1.0f, 1.0f, 1.0f});
}

// The band lies on both sides of each axis, hence twice the thickness. With the default 35000 for
// all three values this gives 35000 + 2 * 35000 = 105000 each way. The y of the result is the
// length along world z.
Vector2 EnvironmentAreaSettings::EnvironmentSize() const {
    return {validBattleAreaWidth + 2.0f * invalidBattleAreaThickness,
            validBattleAreaLength + 2.0f * invalidBattleAreaThickness};
}

// Negative or non-finite sizes would turn the panels inside out.
bool EnvironmentAreaSettings::SizesUsable() const {
    // NaN and infinity fail `isfinite`; zero passes, so an area without a band (thickness 0) can
    // still be laid out.
    auto ok = [](float v) { return std::isfinite(v) && v >= 0.0f; };
    if (ok(validBattleAreaWidth) && ok(validBattleAreaLength) && ok(invalidBattleAreaThickness)) return true;
    Log::Error("the battle area sizes of the EnvironmentAreaSettings Component must not be negative: width [{0}], "
               "length [{1}], thickness [{2}]",
               validBattleAreaWidth, validBattleAreaLength, invalidBattleAreaThickness);
    return false;
}

void EnvironmentAreaSettings::Set_UICanvas_WorldSpace() {
    if (!active) return;
    if (!engine::Alive(UICanvas_WorldSpace)) {
        Log::Error("please set the UI Canvas which render mode is world Space to the EnvironmentAreaSettings "
                   "Component in the scene!");
        return;
    }
    if (!SizesUsable()) return;
    UICanvas_WorldSpace->SetSizeDelta(EnvironmentSize());
}

void EnvironmentAreaSettings::SetRadarMapUI_UICanvasWorldSpace() {
    if (!active) return;
    LayoutPanels(radarMap_UIPanels,
                 "please set the radar map UI panels of the EnvironmentAreaSettings Component in the scene!", "radar");
}

void EnvironmentAreaSettings::SetSateliteMapUI_UICanvasWorldSpace() {
    if (!active) return;
    LayoutPanels(sateliteMap_UIPanels,
                 "please set the satelite map UI panels of the EnvironmentAreaSettings Component in the scene!",
                 "satelite");
}

// The root, environment and content panels take the whole size, the two battle area panels the
// inner one. With a width and length of 100 and a band of 10 that is 120 by 120 against 100 by
// 100.
void EnvironmentAreaSettings::LayoutPanels(const UIPanel_WorldSpace& p, const char* missingError, const char* which) {
    using engine::Alive;
    if (!Alive(p.rootPanel) || !Alive(p.environmentPanel) || !Alive(p.battleAreaPanel) ||
        !Alive(p.battleAreaOutlinePanel) || !Alive(p.contentPanel)) {
        Log::Error(missingError);
        return;
    }
    // The band's frame is checked before anything changes, so a bad set-up
    // leaves the panels as they were.
    UIRectangle* frame = p.environmentPanel->GetObject()->GetComponent<UIRectangle>();
    if (!frame) {
        Log::Error("the environment panel [{0}] of the {1} map UI panels of the EnvironmentAreaSettings Component has "
                   "no UIRectangle to draw the invalid battle area!",
                   p.environmentPanel->GetObject()->Name(), which);
        return;
    }
    if (!SizesUsable()) return;
    const Vector2 whole = EnvironmentSize();
    const Vector2 valid = ValidBattleAreaSize();
    p.rootPanel->SetSizeDelta(whole);
    p.environmentPanel->SetSizeDelta(whole);
    frame->thickness = invalidBattleAreaThickness;
    // Marked after the thickness has changed, so that the frame is redrawn with the new band
    // width.
    frame->SetVerticesDirty();
    p.battleAreaPanel->SetSizeDelta(valid);
    p.battleAreaOutlinePanel->SetSizeDelta(valid);
    p.contentPanel->SetSizeDelta(whole);
}

// Half sizes, because the distance is measured from the centre: with the default width a point
// 17500 away in x is still inside.
bool EnvironmentAreaSettings::IsInValidBattleArea(const Vector3& worldPosition) const {
    const Vector3 d = worldPosition - GetTransform()->Position();
    return std::abs(d.x) <= validBattleAreaWidth * 0.5f && std::abs(d.z) <= validBattleAreaLength * 0.5f;
}

bool EnvironmentAreaSettings::IsInEnvironmentArea(const Vector3& worldPosition) const {
    const Vector3 d = worldPosition - GetTransform()->Position();
    const Vector2 whole = EnvironmentSize();
    return std::abs(d.x) <= whole.x * 0.5f && std::abs(d.z) <= whole.y * 0.5f;
}

// Built from the other two tests, so a point on the inner edge counts as valid and never as band.
// With the defaults, a point at dx 20000 and dz 0 is past 17500 but within 52500, so it is in the
// band.
bool EnvironmentAreaSettings::IsInInvalidBattleArea(const Vector3& worldPosition) const {
    return IsInEnvironmentArea(worldPosition) && !IsInValidBattleArea(worldPosition);
}
