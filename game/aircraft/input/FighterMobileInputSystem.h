#pragma once
// Touch steering of the player's aircraft: a thrust slider, an on-screen
// stick or the device's tilt for pitch and roll, and on-screen weapon, view
// and map buttons. The player's sensitivity, tilt and handedness choices come
// from the preferences the settings menu writes; the layout is mirrored for
// left-handed play.

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"
#include "game/aircraft/input/FighterBaseInputSystem.h"

namespace engine {
class RectTransform;
class Slider;
class Transform;
} // namespace engine

class VirtualButton;
class VirtualJoyStick;
class MachineGunStateUISettings;
class MissileStateUISettings;

class FighterMobileInputSystem : public FighterBaseInputSystem {
    ENGINE_COMPONENT(FighterMobileInputSystem)

    // Preference keys.
    std::string rollSensivity = "RollSensivity";
    std::string pitchSensivity = "PitchSensivity";
    std::string useGyro = "UseGyroSystem";
    std::string pitchOffset = "PitchOffset";
    std::string handeNess = "HandeNess";

    engine::RectTransform* mobileInputPanel = nullptr;
    engine::Slider* ThrustSlider = nullptr;
    VirtualButton* MachineGunButton = nullptr;
    VirtualButton* MissileButton = nullptr;
    VirtualButton* ChangeTargetButton = nullptr;
    VirtualButton* ChangeMissileTypeButton = nullptr;
    VirtualButton* ChangeViewButton = nullptr;
    VirtualButton* ChangeMapButton = nullptr;
    VirtualJoyStick* RightJoyStick = nullptr;
    engine::RectTransform* YawControl = nullptr;
    engine::RectTransform* RadarRoot = nullptr;
    engine::RectTransform* RadarBackground = nullptr;
    engine::RectTransform* SateliteRoot = nullptr;
    engine::RectTransform* SateliteBackground = nullptr;
    MachineGunStateUISettings* machineGunStateUISettings = nullptr;
    MissileStateUISettings* missileStateUISettings = nullptr;

    // Switches touch play on or off (shows or hides the panel).
    void ActiveMobileInput(bool active);
    bool IsActiveMobileInput() const { return m_ActiveMobileFlag; }
    // Puts the thrust back to 0 (the end of a drag on the slider).
    void SliderEndDrag();

    // Pitch and roll shaping of the tilt: full deflection beyond half a g.
    static float TiltShape(float v);
    // The device acceleration turned about its x axis by `degrees`, so that
    // a device held at that tilt reads as level.
    static engine::Vector3 TiltCorrected(const engine::Vector3& a, float degrees);

    float HandednessApplied() const { return handenessOld; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyHandedness();
    void SubscribeButton(VirtualButton* button, engine::CallbackList<>& event, size_t slot);
    float Preference(const std::string& key) const;

    bool m_ActiveMobileFlag = false;
    float handenessOld = 0.0f;

    // Subscriptions to the buttons' press callbacks, removed at destruction.
    VirtualButton* m_SubscribedButtons[5] = {};
    engine::CallbackToken m_ButtonTokens[5];
    bool m_ReportedMissingStick = false;
};
