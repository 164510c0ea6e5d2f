/*
 * Loads the control preferences into the sliders, labels and rows of a settings panel and writes
 * later slider changes back under their keys. Start runs LoadPanel first and Subscribe second;
 * from then on a moved slider calls one of the Store methods, which saves the value and refreshes
 * its label. The stored preferences are the shared state, and the panel keeps no copy of the
 * values. Widgets may be unset or already destroyed: the helpers at the top then do nothing or
 * return a fallback.
 */
#include "game/flow/settings/Settings.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/Preferences.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AppPlatform.h"

using engine::Alive;
using engine::Preferences;

namespace {

// NaN or infinity would otherwise reach the sliders and PercentText, where casting such a value to
// an integer is undefined.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

void SetLabel(engine::Text* label, const std::string& text) {
    if (label != nullptr && Alive(label)) label->SetText(text);
}

void SetObjectActive(engine::SceneObject* o, bool active) {
    if (o != nullptr && Alive(o)) o->SetActive(active);
}

// Positions a slider without raising its events.
void Position(engine::Slider* s, float value) {
    if (s != nullptr && Alive(s)) s->SetValueWithoutNotify(value);
}

// Reading back from the slider lets the labels show what it really holds, should it limit or round
// the value it was given.
float ValueOf(engine::Slider* s, float fallback) {
    return s != nullptr && Alive(s) ? s->Value() : fallback;
}

// The stored value, or the panel's default (stored too, so the readers see it).
float StoredOrDefault(const std::string& key, float def) {
    // The check keeps a stored 0 apart from an absent key: a pitch offset saved as 0 stays 0 and
    // does not become 30.
    if (!Preferences::HasKey(key)) Preferences::SetFloat(key, def);
    return Finite(Preferences::GetFloat(key, def), def);
}

} // namespace

void Settings::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "rollSensivitySlider", rollSensivitySlider);
    Field(v, "rollSensivityText", rollSensivityText);
    Field(v, "pitchSensivitySlider", pitchSensivitySlider);
    Field(v, "pitchSensivityText", pitchSensivityText);
    Field(v, "enableGyroSlider", enableGyroSlider);
    Field(v, "pitchOffsetSlider", pitchOffsetSlider);
    Field(v, "gyroStateText", gyroStateText);
    Field(v, "pitchOffsetText", pitchOffsetText);
    Field(v, "gyroSettings", gyroSettings);
    Field(v, "gyroPitchOffset", gyroPitchOffset);
    Field(v, "handenessSlider", handenessSlider);
    Field(v, "handenessText", handenessText);
    Field(v, "cockpitViewSlider", cockpitViewSlider);
    Field(v, "cockpitViewText", cockpitViewText);
    Field(v, "mainMenuButton", mainMenuButton);
    Field(v, "rollSensivity", rollSensivity);
    Field(v, "pitchSensivity", pitchSensivity);
    Field(v, "useGyro", useGyro);
    Field(v, "pitchOffset", pitchOffset);
    Field(v, "handeNess", handeNess);
    Field(v, "cockpitView", cockpitView);
}

// Static, so it cannot read a panel's key fields; these literals must match the defaults of those
// fields. Keys that already exist keep their values, so a repeated call changes nothing.
void Settings::StoreMissingDefaults() {
    StoredOrDefault("RollSensivity", DEFAULT_ROLL_SENSIVITY);
    StoredOrDefault("PitchSensivity", DEFAULT_PITCH_SENSIVITY);
    StoredOrDefault("UseGyroSystem", DEFAULT_USE_GYRO);
    StoredOrDefault("PitchOffset", DEFAULT_PITCH_OFFSET);
    StoredOrDefault("HandeNess", DEFAULT_HANDENESS);
    StoredOrDefault("CockpitView", DEFAULT_COCKPIT_VIEW);
}

bool Settings::HasAccelerometer() {
    if (ms_ForcedAccelerometer >= 0) return ms_ForcedAccelerometer == 1;
    return AppPlatform::IsMobilePlatform() || engine::Input::Simulation().enabled;
}

void Settings::ForceAccelerometer(bool present) { ms_ForcedAccelerometer = present ? 1 : 0; }
void Settings::ClearForcedAccelerometer() { ms_ForcedAccelerometer = -1; }

// Rounds to whole percent, halves away from zero: 0.125 gives 12.5 and so "13%". A value that is
// not finite shows as "0%".
std::string Settings::PercentText(float value) {
    double pct = std::round(static_cast<double>(Finite(value, 0.0f)) * 100.0);
    if (pct == 0.0) pct = 0.0; // no "-0%"
    return engine::ToText(static_cast<long long>(pct)) + "%";
}

std::string Settings::DegreesText(float value) {
    float v = Finite(value, 0.0f);
    if (v == 0.0f) v = 0.0f; // no "-0°"
    return engine::ToText(v) + "\u00B0";
}

// The active scene decides; this object's own scene is asked only when no engine is running or no
// scene is active. With neither, the answer is false.
bool Settings::InMainMenu() const {
    const engine::Scene* scene = nullptr;
    if (engine::Engine* e = engine::Engine::Current()) scene = e->Scenes().ActiveScene();
    if (scene == nullptr) scene = GetScene();
    return scene != nullptr && scene->Name() == MAIN_MENU_SCENE;
}

void Settings::Start() {
    LoadPanel();
    Subscribe();
}

void Settings::OnDestroy() { Unsubscribe(); }

void Settings::LoadPanel() {
    SetObjectActive(mainMenuButton, !InMainMenu());

    if (HasAccelerometer()) {
        SetObjectActive(gyroSettings, true);
        Position(enableGyroSlider, StoredOrDefault(useGyro, DEFAULT_USE_GYRO));
        SetGyroStateText(ValueOf(enableGyroSlider, DEFAULT_USE_GYRO));
    } else {
        // Without tilt support the gyro key is left untouched: a stored choice survives and an
        // absent key is not created.
        SetObjectActive(gyroSettings, false);
    }

    float roll = StoredOrDefault(rollSensivity, DEFAULT_ROLL_SENSIVITY);
    float pitch = StoredOrDefault(pitchSensivity, DEFAULT_PITCH_SENSIVITY);
    float offset = StoredOrDefault(pitchOffset, DEFAULT_PITCH_OFFSET);
    Position(rollSensivitySlider, roll);
    Position(pitchSensivitySlider, pitch);
    Position(pitchOffsetSlider, offset);
    Position(handenessSlider, StoredOrDefault(handeNess, DEFAULT_HANDENESS));
    Position(cockpitViewSlider, StoredOrDefault(cockpitView, DEFAULT_COCKPIT_VIEW));

    // The value labels follow the sliders from the start, not only after a change.
    SetLabel(rollSensivityText, PercentText(ValueOf(rollSensivitySlider, roll)));
    SetLabel(pitchSensivityText, PercentText(ValueOf(pitchSensivitySlider, pitch)));
    SetLabel(pitchOffsetText, DegreesText(ValueOf(pitchOffsetSlider, offset)));

    SetHandNessStateText(ValueOf(handenessSlider, DEFAULT_HANDENESS));
    SetCockpitViewStateText(ValueOf(cockpitViewSlider, DEFAULT_COCKPIT_VIEW));
    // Comes after the gyro slider is positioned, since the row's visibility is read from that
    // slider.
    UpdatePitchOffsetRow();
}

// Row i of the table fills m_Bindings[i], so the table, the loop bound and that array must keep
// the same length. Removing the old bindings first keeps a repeated call from storing each change
// twice.
void Settings::Subscribe() {
    Unsubscribe();
    using Setter = void (Settings::*)(float);
    const std::pair<engine::Slider*, Setter> table[6] = {
        {rollSensivitySlider, &Settings::StoreRollSensivity}, {pitchSensivitySlider, &Settings::StorePitchSensivity},
        {enableGyroSlider, &Settings::StoreUseGyro},          {pitchOffsetSlider, &Settings::StorePitchOffset},
        {handenessSlider, &Settings::StoreHandeness},         {cockpitViewSlider, &Settings::StoreCockpitView},
    };
    for (int i = 0; i < 6; ++i) {
        engine::Slider* s = table[i].first;
        if (s == nullptr || !Alive(s)) continue;
        Setter setter = table[i].second;
        m_Bindings[i].slider = s;
        // The callback captures this panel, so it must not outlive it; OnDestroy removes it
        // through the token kept here.
        m_Bindings[i].token = s->ValueChanged.Add([this, setter](float v) { (this->*setter)(v); });
    }
}

// A slider can be destroyed before the panel, hence the Alive check before its event is touched.
// Clearing each binding makes another call do nothing.
void Settings::Unsubscribe() {
    for (Binding& b : m_Bindings) {
        if (b.slider != nullptr && Alive(b.slider) && b.token.IsValid()) b.slider->ValueChanged.Remove(b.token);
        b = Binding{};
    }
}

// The row needs tilt support, the switch at exactly 1 and a scene other than the main menu. A
// missing switch counts as 0 and hides the row.
void Settings::UpdatePitchOffsetRow() {
    bool on = HasAccelerometer() && ValueOf(enableGyroSlider, 0.0f) == 1.0f;
    SetObjectActive(gyroPitchOffset, on && !InMainMenu());
}

void Settings::StoreRollSensivity(float value) {
    Preferences::SetFloat(rollSensivity, value);
    SetLabel(rollSensivityText, PercentText(value));
}

void Settings::StorePitchSensivity(float value) {
    Preferences::SetFloat(pitchSensivity, value);
    SetLabel(pitchSensivityText, PercentText(value));
}

void Settings::StoreUseGyro(float value) {
    Preferences::SetFloat(useGyro, value);
    SetGyroStateText(value);
    UpdatePitchOffsetRow();
}

void Settings::StorePitchOffset(float value) {
    Preferences::SetFloat(pitchOffset, value);
    SetLabel(pitchOffsetText, DegreesText(value));
}

void Settings::StoreHandeness(float value) {
    Preferences::SetFloat(handeNess, value);
    SetHandNessStateText(value);
}

void Settings::StoreCockpitView(float value) {
    Preferences::SetFloat(cockpitView, value);
    SetCockpitViewStateText(value);
}

// A value other than 0 or 1 leaves the old text in place, so the label follows only a slider that
// moves in whole steps. The two methods below work the same way.
void Settings::SetGyroStateText(float value) {
    if (value == 0.0f) SetLabel(gyroStateText, "OFF");
    else if (value == 1.0f) SetLabel(gyroStateText, "ON");
}

void Settings::SetHandNessStateText(float value) {
    if (value == 0.0f) SetLabel(handenessText, "right");
    else if (value == 1.0f) SetLabel(handenessText, "left");
}

void Settings::SetCockpitViewStateText(float value) {
    if (value == 0.0f) SetLabel(cockpitViewText, "Seat");
    else if (value == 1.0f) SetLabel(cockpitViewText, "HUD");
}

// Deleting alone would leave the sliders at their old positions. The reload moves them back and
// stores the defaults of the settings it reads, without raising slider events, so the existing
// subscriptions can stay.
void Settings::ResetPreferences() {
    Preferences::DeleteAll();
    LoadPanel();
}

void Settings::QuitGame() {
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) {
        engine::Log::Error("Settings.QuitGame: no engine is running");
        return;
    }
    e->Quit();
}
