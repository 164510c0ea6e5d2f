/*
 * Feeds the base class's pitch, roll, speed and gun inputs every frame from the on-screen stick or
 * the device's tilt, the thrust slider and the gun button. The five one-shot buttons take another
 * path: Start subscribes to their press callbacks, which raise the matching events directly, and
 * OnDestroy takes the subscriptions back. Preferences are read again each frame, so a changed
 * setting needs no restart. handenessOld remembers the last handedness read, and the layout is
 * touched only when that value changes.
 */
#include "game/aircraft/input/FighterMobileInputSystem.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Preferences.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/aircraft/controls/VirtualButton.h"
#include "game/aircraft/controls/VirtualJoyStick.h"
#include "game/weapons/hud/MachineGunStateUISettings.h"
#include "game/weapons/hud/MissileStateUISettings.h"

using namespace engine;

namespace {

// NaN or infinity becomes 0, so a damaged preference or sensor reading cannot spread into the
// controls.
float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

// Mirrors one element: its scale becomes (sign x width, its y scale, 0).
void Mirror(SceneObject* o, float sign, float width) {
    if (!o || !Alive(o)) return;
    Transform* t = o->GetTransform();
    t->SetLocalScale(Vector3(sign * width, t->LocalScale().y, 0.0f));
}

// Keeps a read-out readable wherever it hangs: its own x scale cancels the
// mirroring of its parents (under a mirrored button it flips back; at the
// screen's top level it stays as drawn).
void Upright(SceneObject* o) {
    if (!o || !Alive(o)) return;
    Transform* t = o->GetTransform();
    float sign = 1.0f;
    // Each mirrored ancestor flips the picture once, so an even number cancels out. Under one
    // mirrored parent an own x scale of 0.5 becomes -0.5; under two it stays 0.5. Taking the
    // absolute value first makes repeated calls harmless.
    for (Transform* p = t->Parent(); p; p = p->Parent())
        if (p->LocalScale().x < 0.0f) sign = -sign;
    Vector3 s = t->LocalScale();
    float want = sign * std::abs(s.x);
    if (s.x != want) t->SetLocalScale(Vector3(want, s.y, s.z));
}

template <class C>
SceneObject* ObjectOf(C* c) {
    return c && Alive(c) ? c->GetObject() : nullptr;
}

} // namespace

void FighterMobileInputSystem::Fields(FieldVisitor& v) {
    Field(v, "rollSensivity", rollSensivity);
    Field(v, "pitchSensivity", pitchSensivity);
    Field(v, "useGyro", useGyro);
    Field(v, "pitchOffset", pitchOffset);
    Field(v, "handeNess", handeNess);
    Field(v, "mobileInputPanel", mobileInputPanel);
    Field(v, "ThrustSlider", ThrustSlider);
    Field(v, "MachineGunButton", MachineGunButton);
    Field(v, "MissileButton", MissileButton);
    Field(v, "ChangeTargetButton", ChangeTargetButton);
    Field(v, "ChangeMissileTypeButton", ChangeMissileTypeButton);
    Field(v, "ChangeViewButton", ChangeViewButton);
    Field(v, "ChangeMapButton", ChangeMapButton);
    Field(v, "RightJoyStick", RightJoyStick);
    Field(v, "YawControl", YawControl);
    Field(v, "RadarRoot", RadarRoot);
    Field(v, "RadarBackground", RadarBackground);
    Field(v, "SateliteRoot", SateliteRoot);
    Field(v, "SateliteBackground", SateliteBackground);
    Field(v, "machineGunStateUISettings", machineGunStateUISettings);
    Field(v, "missileStateUISettings", missileStateUISettings);
}

float FighterMobileInputSystem::Preference(const std::string& key) const {
    return Finite(Preferences::GetFloat(key, 0.0f)); // an absent key reads as 0
}

// The slope of 2 meets the limits without a jump: 0.25 gives 0.5, and 0.5 gives 1.
float FighterMobileInputSystem::TiltShape(float v) {
    if (v > 0.5f) return 1.0f;
    if (v < -0.5f) return -1.0f;
    return 2.0f * v;
}

// Example: with 30 degrees, a reading of (0, -0.5, -0.866) turns into about (0, 0, -1), so its y
// part no longer causes any pitch.
Vector3 FighterMobileInputSystem::TiltCorrected(const Vector3& a, float degrees) {
    float th = Finite(degrees) * DEG2RAD;
    float c = std::cos(th), s = std::sin(th);
    return {a.x, a.y * c - a.z * s, a.y * s + a.z * c};
}

void FighterMobileInputSystem::Awake() {
    // handenessOld starts at 0, so a stored or absent 0 leaves the layout as it was built.
    float h = Preference(handeNess);
    if (h != handenessOld) {
        handenessOld = h;
        ApplyHandedness();
    }
}

void FighterMobileInputSystem::Start() {
    // The slot pairs a button with its token for OnDestroy, so each number must be unique and
    // below 5.
    SubscribeButton(MissileButton, LaunchMissileEvent, 0);
    SubscribeButton(ChangeTargetButton, ChangeTargetEvent, 1);
    SubscribeButton(ChangeMissileTypeButton, ChangeMissileTypeEvent, 2);
    SubscribeButton(ChangeViewButton, ChangeCameraViewEvent, 3);
    SubscribeButton(ChangeMapButton, ChangeMapEvent, 4);
}

void FighterMobileInputSystem::SubscribeButton(VirtualButton* button, CallbackList<>& event, size_t slot) {
    if (!button || !Alive(button)) return;
    // The callback holds a bare pointer to the event, so the subscription must not outlive this
    // component.
    CallbackList<>* raised = &event;
    m_ButtonTokens[slot] = button->PointerDownCallbacks.Add([raised] { SafeEvent::Invoke(*raised); });
    m_SubscribedButtons[slot] = button;
}

void FighterMobileInputSystem::OnDestroy() {
    // The buttons live on the UI and may outlast the aircraft.
    for (size_t i = 0; i < 5; ++i) {
        // A slot is null when its button was missing at Start, and the button may also have been
        // destroyed first.
        if (m_SubscribedButtons[i] && Alive(m_SubscribedButtons[i]))
            m_SubscribedButtons[i]->PointerDownCallbacks.Remove(m_ButtonTokens[i]);
        m_SubscribedButtons[i] = nullptr;
    }
}

void FighterMobileInputSystem::Update() {
    // Exactly 1 selects tilt; every other value, an absent key included, selects the stick.
    bool tilt = Preference(useGyro) == 1.0f;
    if (SceneObject* stick = ObjectOf(RightJoyStick)) {
        if (stick->ActiveSelf() == tilt) stick->SetActive(!tilt);
    }
    // The stick's visibility above follows the preference even while touch play is off. A
    // handedness change waits until it is on.
    if (!m_ActiveMobileFlag) return;

    float pitchFactor = Preference(pitchSensivity);
    float rollFactor = Preference(rollSensivity);
    float h = 0.0f;
    if (!tilt) {
        if (RightJoyStick && Alive(RightJoyStick)) {
            SetPitchInput(Finite(RightJoyStick->Vertical()) * pitchFactor);
            h = Finite(RightJoyStick->Horizontal());
        } else {
            // h is still 0 here, so roll goes to 0 as well. The flag keeps the error from being
            // logged every frame.
            SetPitchInput(0.0f);
            if (!m_ReportedMissingStick) {
                m_ReportedMissingStick = true;
                Log::Error("FighterMobileInputSystem on {0}: RightJoyStick is not set; touch pitch and roll stay 0",
                           Name());
            }
        }
    } else {
        // The correction comes before the shaping, because TiltShape cuts off at half a g and
        // would lose the angle of a steeply held device.
        Vector3 a = TiltCorrected(Input::Acceleration(), Preference(pitchOffset));
        SetPitchInput(TiltShape(Finite(a.y)) * pitchFactor);
        h = TiltShape(Finite(a.x));
    }
    // The sign turns over here: a deflection to positive h gives a negative roll input when the
    // factor is positive.
    SetRollInput(-(h * rollFactor));
    SetSpeedControlInput(ThrustSlider && Alive(ThrustSlider) ? ThrustSlider->Value() : 0.0f);
    // Raised each frame with the held state, so listeners also hear false once the button is
    // released.
    SafeEvent::Invoke(MachineGunEvent, MachineGunButton && Alive(MachineGunButton) && MachineGunButton->IsPressed());

    float hand = Preference(handeNess);
    if (hand != handenessOld) {
        handenessOld = hand;
        ApplyHandedness();
    }
}

void FighterMobileInputSystem::ActiveMobileInput(bool active) {
    m_ActiveMobileFlag = active;
    if (SceneObject* panel = ObjectOf(mobileInputPanel)) panel->SetActive(active);
    if (active) {
        if (SceneObject* gun = ObjectOf(machineGunStateUISettings); gun && ObjectOf(MachineGunButton))
            gun->GetTransform()->SetParent(MachineGunButton->GetTransform(), true);
        if (SceneObject* msl = ObjectOf(missileStateUISettings); msl && ObjectOf(MissileButton))
            msl->GetTransform()->SetParent(MissileButton->GetTransform(), true);
        // Upright counts mirrored parents, so it has to run after the read-outs have moved under
        // their buttons.
        Upright(ObjectOf(machineGunStateUISettings));
        Upright(ObjectOf(missileStateUISettings));
    }
    if (machineGunStateUISettings && Alive(machineGunStateUISettings)) machineGunStateUISettings->SetColor(active);
    if (missileStateUISettings && Alive(missileStateUISettings)) missileStateUISettings->SetColor(active);
}

void FighterMobileInputSystem::SliderEndDrag() {
    if (ThrustSlider && Alive(ThrustSlider)) ThrustSlider->SetValue(0.0f);
}

void FighterMobileInputSystem::ApplyHandedness() {
    float sign;
    if (handenessOld == 0.0f) sign = 1.0f;
    else if (handenessOld == 1.0f) sign = -1.0f;
    else return; // a slider between its stops: remembered, nothing changes
    // The panel and stick are mirrored before the read-outs are set upright, since those may hang
    // below them. The stick's x scale ends at 0.5 or -0.5.
    Mirror(ObjectOf(mobileInputPanel), sign, 1.0f);
    Mirror(ObjectOf(RightJoyStick), sign, 0.5f);
    Upright(ObjectOf(machineGunStateUISettings));
    Upright(ObjectOf(missileStateUISettings));
    Mirror(ObjectOf(YawControl), sign, 1.0f);
    Mirror(ObjectOf(RadarRoot), sign, 1.0f);
    Mirror(ObjectOf(RadarBackground), sign, 1.0f);
    // The map takes the radar's corner: across the screen, its picture unflipped.
    Mirror(ObjectOf(SateliteRoot), sign, 1.0f);
    Mirror(ObjectOf(SateliteBackground), sign, 1.0f);
}
