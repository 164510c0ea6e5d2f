#pragma once
// The settings panel of the main menu and of a mission's pause menu: shows
// and stores the player's control preferences (roll and pitch sensitivity,
// tilt steering with its pitch offset, handedness, cockpit view). The touch
// input and the camera read the stored values.
//
// The panel subscribes its setters to the sliders' ValueChanged itself, so
// scenes need not bind the sliders' onValueChanged (binding them as well is
// harmless: a setter only stores and relabels). Sliders are positioned
// without raising their events; absent keys are then stored with the values
// the panel shows, so the readers (which take an absent key as 0) agree with
// what the player sees.
//
// Suggested slider ranges (scene data): sensitivities 0.1..2, gyro and
// handedness and cockpit view 0..1 whole numbers, pitch offset 0..60 whole
// numbers.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Slider;
class Text;
class SceneObject;
} // namespace engine

class Settings : public engine::Component {
    ENGINE_COMPONENT(Settings)
public:
    static constexpr float DEFAULT_ROLL_SENSIVITY = 1.0f;
    static constexpr float DEFAULT_PITCH_SENSIVITY = 1.0f;
    static constexpr float DEFAULT_USE_GYRO = 0.0f;
    static constexpr float DEFAULT_PITCH_OFFSET = 30.0f;
    static constexpr float DEFAULT_HANDENESS = 0.0f;
    static constexpr float DEFAULT_COCKPIT_VIEW = 0.0f;
    static constexpr const char* MAIN_MENU_SCENE = "MainMenu";

    engine::Slider* rollSensivitySlider = nullptr;
    engine::Text* rollSensivityText = nullptr;
    engine::Slider* pitchSensivitySlider = nullptr;
    engine::Text* pitchSensivityText = nullptr;
    engine::Slider* enableGyroSlider = nullptr;
    engine::Slider* pitchOffsetSlider = nullptr;
    engine::Text* gyroStateText = nullptr;
    engine::Text* pitchOffsetText = nullptr;
    engine::SceneObject* gyroSettings = nullptr;
    engine::SceneObject* gyroPitchOffset = nullptr;
    engine::Slider* handenessSlider = nullptr;
    engine::Text* handenessText = nullptr;
    engine::Slider* cockpitViewSlider = nullptr;
    engine::Text* cockpitViewText = nullptr;
    engine::SceneObject* mainMenuButton = nullptr;
    std::string rollSensivity = "RollSensivity";
    std::string pitchSensivity = "PitchSensivity";
    std::string useGyro = "UseGyroSystem";
    std::string pitchOffset = "PitchOffset";
    std::string handeNess = "HandeNess";
    std::string cockpitView = "CockpitView";

    void Fields(engine::FieldVisitor& v) override;

    // Slider targets: each stores the value under its key and updates the panel.
    void StoreRollSensivity(float value);
    void StorePitchSensivity(float value);
    void StoreUseGyro(float value);
    void StorePitchOffset(float value);
    void StoreHandeness(float value);
    void StoreCockpitView(float value);

    // Forgets every stored preference of the game (menu choices and quality
    // too) and shows the defaults again.
    void ResetPreferences();
    // Asks the engine to close the application.
    void QuitGame();

    // Stores the panel's defaults under the default keys that are absent, so
    // the readers (which take an absent key as 0, i.e. no steering) start
    // from the same values the panel shows. Call once at start-up.
    static void StoreMissingDefaults();

    // Whether the device can steer by tilting: phones and tablets, or a
    // desktop with the tilt simulation on. Tests may force the answer.
    static bool HasAccelerometer();
    static void ForceAccelerometer(bool present);
    static void ClearForcedAccelerometer();

    // Label texts, exposed for the tests and for other panels.
    static std::string PercentText(float value);  // 1 -> "100%"
    static std::string DegreesText(float value);  // 30 -> "30°"

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void LoadPanel();
    void Subscribe();
    void Unsubscribe();
    void UpdatePitchOffsetRow();
    bool InMainMenu() const;
    void SetGyroStateText(float value);
    void SetHandNessStateText(float value);
    void SetCockpitViewStateText(float value);

    struct Binding {
        engine::Slider* slider = nullptr;
        engine::CallbackToken token;
    };
    Binding m_Bindings[6];
    static inline int ms_ForcedAccelerometer = -1; // -1 not forced, 0 absent, 1 present
};
