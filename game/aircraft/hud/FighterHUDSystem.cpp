/*
 * Draws the flight instruments from the aircraft's own transform. The physics step derives a
 * velocity from successive positions, and the frame update turns that velocity and the current
 * attitude into speed, altitude, flight path marker, pitch ladder and heading tape. Ladder and
 * tape are updated only while the cockpit form is shown, which ShowCockpitHUDInterface switches.
 * Awake collects the ladder's labels and Start records the tape marks' rest positions, both of
 * which the drawing relies on.
 */
#include "game/aircraft/hud/FighterHUDSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using engine::Alive;
using engine::Vector2;
using engine::Vector3;

namespace {

// 180 divided by pi.
constexpr float RAD_TO_DEG = 57.2957795f;
// Below this speed the flight path has no direction: the marker rests at the centre.
constexpr float MIN_PATH_SPEED = 1.0f;

// Brings an angle into -180 up to but not including 180. For 190 the remainder of 370 is 10,
// giving -170; exactly 180 becomes -180.
float Wrap180(float deg) {
    float d = std::fmod(deg + 180.0f, 360.0f);
    // fmod keeps the sign of its first argument, so a negative remainder is moved up one turn. For
    // -190 it is -10, then 350, and the result is 170.
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

std::string Integer(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::lround(v)));
    return buf;
}

void CollectTexts(engine::Transform* t, bool isRoot, std::vector<engine::Text*>& out) {
    engine::SceneObject* o = t->GetObject();
    // The root is exempt from the active test, so labels are found even while the ladder itself is
    // hidden. Below it, an inactive object hides its whole branch.
    if (!isRoot && !o->ActiveSelf()) return;
    if (auto* text = o->GetComponent<engine::Text>()) out.push_back(text);
    for (engine::Transform* child : t->Children()) CollectTexts(child, false, out);
}

} // namespace

void FighterHUDSystem::VectorHUDInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "vector", vector);
    engine::Field(v, "vectorPanel", vectorPanel);
    engine::Field(v, "vectorSensitive", vectorSensitive);
}

void FighterHUDSystem::SpeedAndAltInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "speedText", speedText);
    engine::Field(v, "altText", altText);
}

// HlineTextArray is not listed because it is gathered from the hierarchy and not supplied as data.
void FighterHUDSystem::CockpitHUDInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "cockpitPanel", cockpitPanel);
    engine::Field(v, "hLinesParent", hLinesParent);
    engine::Field(v, "hLinesChild", hLinesChild);
    engine::Field(v, "HLinesOneDegreeValue", HLinesOneDegreeValue);
    engine::Field(v, "HlinesFullDegreeValue", HlinesFullDegreeValue);
    engine::Field(v, "DirectionSteps", DirectionSteps);
    engine::Field(v, "directionText", directionText);
    engine::Field(v, "DirectionStepPerDegreeDistance", DirectionStepPerDegreeDistance);
    engine::Field(v, "IfUpdateCockpitHUD", IfUpdateCockpitHUD);
}

void FighterHUDSystem::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "HUDCanvas", HUDCanvas);
    engine::Field(v, "HUD_Camera", HUD_Camera);
    engine::Field(v, "mainCamera", mainCamera);
    engine::Field(v, "vectorHUDInfo", vectorHUDInfo);
    engine::Field(v, "speedAndAltInfo", speedAndAltInfo);
    engine::Field(v, "cockpitHUDInfo", cockpitHUDInfo);
}

// ---------------------------------------------------------------- lifecycle

void FighterHUDSystem::Awake() { CollectHLineTexts(); }

void FighterHUDSystem::CollectHLineTexts() {
    // Emptied first so that collecting again does not list a label twice.
    cockpitHUDInfo.HlineTextArray.clear();
    if (Alive(cockpitHUDInfo.hLinesParent))
        CollectTexts(cockpitHUDInfo.hLinesParent->GetTransform(), true, cockpitHUDInfo.HlineTextArray);
}

void FighterHUDSystem::Start() {
    // A camera canvas without its camera would fall back to an overlay: give it the HUD camera.
    if (Alive(HUDCanvas) && Alive(HUD_Camera)) {
        if (auto* canvas = HUDCanvas->GetComponent<engine::Canvas>()) {
            if (canvas->renderMode == engine::RenderMode::ScreenSpaceCamera && !Alive(canvas->worldCamera))
                canvas->worldCamera = HUD_Camera;
        }
    }
    // Seeding the position here keeps the first physics step from measuring a jump from the
    // origin.
    m_FighterLastFramePos = GetTransform()->Position();
    m_HasLastFramePos = true;
    m_FighterVelocity = Vector3(0.0f);
    // The tape's marks keep their own heights; only their x follows the heading.
    m_StepRestPositions.clear();
    // A missing mark still gets an entry, so index i means the same mark in both lists.
    for (engine::RectTransform* step : cockpitHUDInfo.DirectionSteps)
        m_StepRestPositions.push_back(Alive(step) ? step->AnchoredPosition() : Vector2(0.0f));
    // Outside view until the camera says otherwise.
    if (!m_HasFormBeenSet) ApplyCockpitForm(false);
}

// Velocity is distance over time between two steps: 5 m in 0.02 s gives 250 m/s. It is measured
// from the transform, so it reflects movement from whatever cause.
void FighterHUDSystem::FixedUpdate() {
    const Vector3 pos = GetTransform()->Position();
    const float dt = engine::Time::DeltaTime();
    // A zero step (paused physics) measures nothing: keep the last velocity.
    if (m_HasLastFramePos && dt > 0.0f) m_FighterVelocity = (pos - m_FighterLastFramePos) / dt;
    // Stored even after a zero step, so a move made during a pause is not counted as speed in the
    // next step.
    m_FighterLastFramePos = pos;
    m_HasLastFramePos = true;
}

void FighterHUDSystem::Update() {
    UpdateSpeedAndAlt();
    Update_FPV_HUD();
    UpdateCockpitHUD();
}

// ---------------------------------------------------------------- operations

void FighterHUDSystem::ShowCockpitHUDInterface(bool show) { ApplyCockpitForm(show); }

void FighterHUDSystem::ApplyCockpitForm(bool show) {
    // Marks that a form has been chosen, so that Start does not replace a choice that arrived
    // before it with the outside view.
    m_HasFormBeenSet = true;
    if (Alive(cockpitHUDInfo.cockpitPanel) && cockpitHUDInfo.cockpitPanel->GetObject()->ActiveSelf() != show)
        cockpitHUDInfo.cockpitPanel->GetObject()->SetActive(show);
    m_IsCockpitHUD = show;
}

float FighterHUDSystem::PitchDegrees() const {
    const Vector3 f = GetTransform()->Forward();
    // Rounding can push the component slightly past 1, where asin would return NaN; the clamp
    // prevents that.
    return std::asin(std::clamp(f.y, -1.0f, 1.0f)) * RAD_TO_DEG;
}

float FighterHUDSystem::HeadingDegrees() const {
    const Vector3 f = GetTransform()->Forward();
    // Straight up or down the heading is undefined: call it north.
    if (std::abs(f.x) < 1e-6f && std::abs(f.z) < 1e-6f) return 0.0f;
    // Measured from +z towards +x, so a nose along +x reads 90. A nose along -x first gives -90
    // and becomes 270.
    float h = std::atan2(f.x, f.z) * RAD_TO_DEG;
    if (h < 0.0f) h += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360, which is folded to 0 so the
    // result stays below 360.
    return h >= 360.0f ? 0.0f : h;
}

// Uses the height components of the right and up axes. In level flight they are 0 and 1, giving 0;
// with the right axis at -0.5 and up at 0.866 the bank is 30 degrees.
float FighterHUDSystem::BankDegrees() const {
    const Vector3 r = GetTransform()->Right();
    const Vector3 u = GetTransform()->Up();
    // Positive with the right wing down.
    return std::atan2(-r.y, u.y) * RAD_TO_DEG;
}

// ---------------------------------------------------------------- drawing

void FighterHUDSystem::UpdateSpeedAndAlt() {
    // The length of the full velocity is shown, climb and descent included, not just the speed
    // over the ground.
    if (Alive(speedAndAltInfo.speedText))
        speedAndAltInfo.speedText->SetText(Integer(glm::length(m_FighterVelocity) * MPS_To_KMPH));
    // Altitude is the world y coordinate, not the height above the terrain.
    if (Alive(speedAndAltInfo.altText)) speedAndAltInfo.altText->SetText(Integer(GetTransform()->Position().y));
}

void FighterHUDSystem::Update_FPV_HUD() {
    engine::RectTransform* marker = vectorHUDInfo.vector;
    if (!Alive(marker)) return;
    Vector2 pos(0.0f);
    if (glm::length(m_FighterVelocity) >= MIN_PATH_SPEED) {
        // Turns the world velocity into the aircraft's own axes, so that the angles below are
        // measured from the nose.
        const Vector3 l = glm::inverse(GetTransform()->Rotation()) * m_FighterVelocity;
        const float yaw = std::atan2(l.x, l.z) * RAD_TO_DEG;
        // Dividing by the horizontal length keeps pitch within -90 to 90. A local velocity of (0,
        // -10, 100) gives yaw 0 and pitch about -5.7, which puts the marker below the centre.
        const float pitch = std::atan2(l.y, std::sqrt(l.x * l.x + l.z * l.z)) * RAD_TO_DEG;
        pos = Vector2(yaw, pitch) * vectorHUDInfo.vectorSensitive;
    }
    // The marker stays inside its panel, pinned to the edge when the path is far off the nose.
    if (Alive(vectorHUDInfo.vectorPanel)) {
        // The marker's own half size is taken off so its edge, not its centre, stops at the
        // border: a panel 200 wide and a marker 20 wide allow 90 to either side.
        const Vector2 half = vectorHUDInfo.vectorPanel->Size() * 0.5f - marker->Size() * 0.5f;
        // clamp needs its lower bound not to exceed the upper one, so an axis where the panel is
        // no larger than the marker is left unclamped.
        if (half.x > 0.0f) pos.x = std::clamp(pos.x, -half.x, half.x);
        if (half.y > 0.0f) pos.y = std::clamp(pos.y, -half.y, half.y);
    }
    marker->SetAnchoredPosition(pos);
}

void FighterHUDSystem::UpdateCockpitHUD() {
    if (!cockpitHUDInfo.IfUpdateCockpitHUD || !m_IsCockpitHUD) return;
    UpdatePitchLadder();
    UpdateHeadingTape();
}

void FighterHUDSystem::UpdatePitchLadder() {
    CockpitHUDInfo& c = cockpitHUDInfo;
    // Bank goes to the parent as a rotation and pitch to hLinesChild as a slide, so neither
    // overwrites the other.
    if (Alive(c.hLinesParent)) c.hLinesParent->GetTransform()->SetLocalEulerAngles(Vector3(0.0f, 0.0f, BankDegrees()));
    if (!Alive(c.hLinesChild)) return;
    const float pitch = PitchDegrees();
    // A ladder without rung spacing can only slide; it never wraps.
    if (!(c.HlinesFullDegreeValue > 0.0f)) {
        c.hLinesChild->SetAnchoredPosition(Vector2(c.hLinesChild->AnchoredPosition().x, -pitch * c.HLinesOneDegreeValue));
        return;
    }
    // The rungs repeat every HlinesFullDegreeValue degrees: slide by the
    // remainder and relabel, so a short ladder covers every pitch.
    const float step = c.HlinesFullDegreeValue;
    // floor rounds downwards for negative pitch too, so the remainder lies between 0 and step.
    // With a step of 30, pitch 37 gives base 30 and remainder 7, while -7 gives base -30 and
    // remainder 23.
    const float base = std::floor(pitch / step) * step;
    c.hLinesChild->SetAnchoredPosition(
        Vector2(c.hLinesChild->AnchoredPosition().x, -(pitch - base) * c.HLinesOneDegreeValue));
    const float rungHeight = step * c.HLinesOneDegreeValue;
    engine::Transform* child = c.hLinesChild->GetTransform();
    for (engine::Text* label : c.HlineTextArray) {
        if (!Alive(label)) continue;
        int rung = 0;
        // With no height between rungs the division is impossible; the label then keeps rung 0 and
        // shows the base angle.
        if (std::abs(rungHeight) > 1e-6f) {
            // Measured in the child's own space, so for labels beneath it the slide and the bank
            // do not change the result. Rounding then absorbs a label's small offset from its
            // rung.
            const Vector3 at = child->InverseTransformPoint(label->GetTransform()->Position());
            rung = static_cast<int>(std::lround(at.y / rungHeight));
        }
        const float angle = base + rung * step;
        // With base 30 and step 30, the label one rung up reads 60. Angles past straight up or
        // down do not exist, so a label that would read 120 is left blank.
        label->SetText(std::abs(angle) > 90.0f ? std::string() : Integer(angle));
    }
}

void FighterHUDSystem::UpdateHeadingTape() {
    CockpitHUDInfo& c = cockpitHUDInfo;
    const float heading = HeadingDegrees();
    if (Alive(c.directionText)) {
        char buf[8];
        // The remainder is needed because 359.6 rounds to 360, which has to appear as 000.
        std::snprintf(buf, sizeof buf, "%03d", static_cast<int>(std::lround(heading)) % 360);
        c.directionText->SetText(buf);
    }
    const size_t n = c.DirectionSteps.size();
    // The list of marks may have changed length since the rest positions were taken; they are then
    // taken again so the index below stays in range.
    if (m_StepRestPositions.size() != n) {
        m_StepRestPositions.clear();
        for (engine::RectTransform* step : c.DirectionSteps)
            m_StepRestPositions.push_back(Alive(step) ? step->AnchoredPosition() : Vector2(0.0f));
    }
    for (size_t i = 0; i < n; ++i) {
        engine::RectTransform* step = c.DirectionSteps[i];
        if (!Alive(step)) continue;
        // The marks divide the full circle evenly from north: with 8 of them, mark 2 stands for 90
        // degrees. An empty list never reaches this division.
        const float mark = 360.0f * static_cast<float>(i) / static_cast<float>(n);
        // Wrapping picks the shorter way round. At heading 350 the north mark differs by -350,
        // which becomes 10, so it sits just to the right of the centre and not far off to the
        // left.
        const float x = Wrap180(mark - heading) * c.DirectionStepPerDegreeDistance;
        step->SetAnchoredPosition(Vector2(x, m_StepRestPositions[i].y));
    }
}
