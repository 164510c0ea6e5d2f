#pragma once
// The player's head-up display: speed and altitude read-outs and a
// flight-path marker on the HUD canvas, and in the cockpit view a cockpit
// HUD with a pitch ladder and a heading tape. The HUD measures the
// aircraft's velocity itself, from its displacement in each physics step.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class RectTransform;
class SceneObject;
class Text;
} // namespace engine

class FighterHUDSystem : public engine::Component {
    ENGINE_COMPONENT(FighterHUDSystem)

    // The flight-path marker: where the aircraft is going, relative to its nose.
    struct VectorHUDInfo {
        engine::RectTransform* vector = nullptr;
        engine::RectTransform* vectorPanel = nullptr;
        // UI units the marker moves per degree between nose and flight path.
        float vectorSensitive = 15.0f;
        void Fields(engine::FieldVisitor& v);
    };
    struct SpeedAndAltInfo {
        engine::Text* speedText = nullptr;
        engine::Text* altText = nullptr;
        void Fields(engine::FieldVisitor& v);
    };
    // The cockpit form: a pitch ladder that turns with the bank and slides
    // with the pitch, and a heading tape that wraps around the compass.
    struct CockpitHUDInfo {
        engine::RectTransform* cockpitPanel = nullptr;
        engine::RectTransform* hLinesParent = nullptr;
        engine::RectTransform* hLinesChild = nullptr;
        // The ladder's degree labels, bottom rung first (filled at creation).
        std::vector<engine::Text*> HlineTextArray;
        // UI units per degree of pitch.
        float HLinesOneDegreeValue = 8.0f;
        // Degrees between two rungs of the ladder.
        float HlinesFullDegreeValue = 10.0f;
        // Marks spread evenly round the compass, the first at north.
        std::vector<engine::RectTransform*> DirectionSteps;
        engine::Text* directionText = nullptr;
        // UI units per degree of heading on the tape.
        float DirectionStepPerDegreeDistance = 4.0f;
        bool IfUpdateCockpitHUD = true;
        void Fields(engine::FieldVisitor& v);
    };

    static constexpr float MPS_To_KMPH = 3.6f;

    engine::SceneObject* HUDCanvas = nullptr;
    engine::Camera* HUD_Camera = nullptr;
    engine::Camera* mainCamera = nullptr;
    VectorHUDInfo vectorHUDInfo;
    SpeedAndAltInfo speedAndAltInfo;
    CockpitHUDInfo cockpitHUDInfo;

    void Fields(engine::FieldVisitor& v) override;

    // Called every physics step with true while the cockpit view is on:
    // switches between the normal and the cockpit form.
    virtual void ShowCockpitHUDInterface(bool show);

    engine::Vector3 FighterVelocity() const { return m_FighterVelocity; }
    bool IsCockpitHUD() const { return m_IsCockpitHUD; }
    // Fills cockpitHUDInfo.HlineTextArray with the texts on hLinesParent and
    // its active descendants, depth first (done at creation).
    void CollectHLineTexts();
    // Pitch above the horizon and heading clockwise from north (0..360), degrees.
    float PitchDegrees() const;
    float HeadingDegrees() const;
    float BankDegrees() const;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void ApplyCockpitForm(bool show);
    void UpdateSpeedAndAlt();
    void Update_FPV_HUD();
    void UpdateCockpitHUD();
    void UpdatePitchLadder();
    void UpdateHeadingTape();

    engine::Vector3 m_FighterLastFramePos{0.0f};
    engine::Vector3 m_FighterVelocity{0.0f};
    bool m_HasLastFramePos = false;
    bool m_IsCockpitHUD = false;
    bool m_HasFormBeenSet = false;
    std::vector<engine::Vector2> m_StepRestPositions;
};
