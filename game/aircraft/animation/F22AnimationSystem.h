/*
 * Declares the animation component with its settings in public and its smoothed state in private.
 * The settings are meant to be filled in before Start, which checks that the part objects are
 * bound. From then on callers feed control values through WingAnimationInterface, and the engine's
 * Update call does the moving.
 */
#pragma once
// The F-22's control surfaces, its four thrust-vectoring nozzle flaps and
// the two flame roots that follow the nozzles' pitch.
// Each part has an object, the Euler axis it turns about, an inversion
// flag and a maximum angle (degrees); its angle follows the last control
// values, smoothed by the damping rates (1/s).

#include <vector>

#include "game/aircraft/animation/FighterAnimationSystem.h"

namespace engine {
class SceneObject;
// Declared by name only: this header uses the two engine types just as pointers, so their full
// definitions are left to the source file.
class Transform;
} // namespace engine

class F22AnimationSystem : public FighterAnimationSystem {
    ENGINE_COMPONENT(F22AnimationSystem)

public:
    // The numbers matter as well as the names: they are cast to int as the axis index, and the
    // EnumNames table at the end of this header repeats them. All must change together.
    enum class RotateAxis : int32_t { X = 0, Y = 1, Z = 2 };

    // The part pointers start as null and are bound from outside. This class never deletes the
    // objects they point to.
    engine::SceneObject* leftSlat = nullptr;
    RotateAxis leftSlatAxis = RotateAxis::X;
    bool leftSlatAxisInvert = false;
    float leftSlatMaxAngle = 30.0f;
    engine::SceneObject* rightSlat = nullptr;
    RotateAxis rightSlatAxis = RotateAxis::X;
    bool rightSlatAxisInvert = false;
    float rightSlatMaxAngle = 30.0f;
    engine::SceneObject* leftAileron = nullptr;
    RotateAxis leftAileronAxis = RotateAxis::X;
    bool leftAileronAxisInvert = false;
    float leftAileronMaxAngle = 15.0f;
    engine::SceneObject* rightAileron = nullptr;
    RotateAxis rightAileronAxis = RotateAxis::X;
    bool rightAileronAxisInvert = false;
    float rightAileronMaxAngle = 15.0f;
    engine::SceneObject* leftFlap = nullptr;
    RotateAxis leftFlapAxis = RotateAxis::X;
    bool leftFlapAxisInvert = false;
    float leftFlapMaxAngle = 20.0f;
    engine::SceneObject* rightFlap = nullptr;
    RotateAxis rightFlapAxis = RotateAxis::X;
    bool rightFlapAxisInvert = false;
    float rightFlapMaxAngle = 20.0f;
    engine::SceneObject* leftElevator = nullptr;
    bool leftElevatorAxisInvert = false;
    RotateAxis leftElevatorAxis = RotateAxis::X;
    float leftElevatorMaxAngle = 15.0f;
    engine::SceneObject* rightElevator = nullptr;
    RotateAxis rightElevatorAxis = RotateAxis::X;
    bool rightElevatorAxisInvert = false;
    float rightElevatorMaxAngle = 15.0f;
    engine::SceneObject* leftRudder = nullptr;
    // X is the default axis for every part, the rudders included. A model whose rudder hinges on
    // another axis needs this set.
    RotateAxis leftRudderAxis = RotateAxis::X;
    bool leftRudderAxisInvert = false;
    float leftRudderMaxAngle = 15.0f;
    engine::SceneObject* rightRudder = nullptr;
    RotateAxis rightRudderAxis = RotateAxis::X;
    bool rightRudderAxisInvert = false;
    float rightRudderMaxAngle = 15.0f;
    engine::SceneObject* leftEngineUpExhaust = nullptr;
    RotateAxis leftEngineUpExhaustAxis = RotateAxis::X;
    bool leftEngineUpExhaustInvert = false;
    float leftEngineUpExhaustMaxAngle = 15.0f;
    engine::SceneObject* leftEngineDownExhaust = nullptr;
    RotateAxis leftEngineDownExhaustAxis = RotateAxis::X;
    bool leftEngineDownExhaustInvert = false;
    float leftEngineDownExhaustMaxAngle = 15.0f;
    engine::SceneObject* rightEngineUpExhaust = nullptr;
    RotateAxis rightEngineUpExhaustAxis = RotateAxis::X;
    bool rightEngineUpExhaustInvert = false;
    float rightEngineUpExhaustMaxAngle = 15.0f;
    engine::SceneObject* rightEngineDownExhaust = nullptr;
    RotateAxis rightEngineDownExhaustAxis = RotateAxis::X;
    bool rightEngineDownExhaustInvert = false;
    float rightEngineDownExhaustMaxAngle = 15.0f;
    engine::SceneObject* leftTailFlameRoot = nullptr;
    RotateAxis leftTailFlameAxis = RotateAxis::X;
    bool leftTailFlameAxisInvert = false;
    // Half of the nozzle flaps' default of 15 degrees.
    float leftTailFlameMaxAngle = 7.5f;
    engine::SceneObject* rightTailFlameRoot = nullptr;
    RotateAxis rightTailFlameAxis = RotateAxis::X;
    bool rightTailFlameAxisInvert = false;
    float rightTailFlameMaxAngle = 7.5f;
    // Passed to Approach for every part of this aircraft; there is no separate rate for the
    // nozzles.
    float wingsAnimationDamping = 10.0f;

    // The order is engine, yaw, pitch, roll. WingAnimationControl below takes pitch before yaw,
    // and since all are floats a mix-up compiles silently.
    void WingAnimationInterface(float engineInput, float yawInput, float pitchInput, float rollInput) override;
    // One surface step with these values (note the order); Update runs it with the stored ones.
    void WingAnimationControl(float engineInput, float pitchInput, float yawInput, float rollInput);
    // The part's local Euler angles with the rotate axis's component set to
    // the angle (negated when inverted), the other two kept.
    engine::Vector3 UpdateLocalEulerAngles(engine::Transform* transformRotate, float currentAngle, RotateAxis rotateAxis,
                                           bool invert) const;

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    // Turns one part to the angle; the sign flip for inverted parts happens on this path and not
    // in the stored angles.
    void Write(engine::SceneObject* part, float angle, RotateAxis axis, bool invert);

    // Current angles in degrees, before inversion. They start at 0, so the parts ease out of the
    // neutral position on the first frames instead of jumping to their targets.
    float m_LeftSlatCurrentAngle = 0.0f;
    float m_RightSlatCurrentAngle = 0.0f;
    float m_LeftAileronCurrentAngle = 0.0f;
    float m_RightAileronCurrentAngle = 0.0f;
    float m_LeftFlapCurrentAngle = 0.0f;
    float m_RightFlapCurrentAngle = 0.0f;
    float m_LeftElevatorCurrentAngle = 0.0f;
    float m_RightElevatorCurrentAngle = 0.0f;
    float m_LeftRudderCurrentAngle = 0.0f;
    float m_RightRudderCurrentAngle = 0.0f;
    float m_LeftEngineUpExhaustCurrentAngle = 0.0f;
    float m_LeftEngineDownExhaustCurrentAngle = 0.0f;
    float m_RightEngineUpExhaustCurrentAngle = 0.0f;
    float m_RightEngineDownExhaustCurrentAngle = 0.0f;
    float m_LeftTailFlameCurrentAngle = 0.0f;
    float m_RightTailFlameCurrentAngle = 0.0f;
    // The last control values received. They hold until the next WingAnimationInterface call, so
    // when a caller stops sending, the parts go on towards the last targets and do not return to
    // neutral.
    float m_EngineInput = 0.0f;
    float m_PitchInput = 0.0f;
    float m_YawInput = 0.0f;
    float m_RollInput = 0.0f;
};

// Gives the enum's values their names. As a full specialization it must be seen before the first
// use of EnumNames for this type, and inline lets several source files include the header without
// duplicate definitions.
template <>
inline const engine::EnumInfo* engine::EnumNames<F22AnimationSystem::RotateAxis>() {
    // Static, so the returned pointer stays valid after the call and each call gives the same
    // table.
    static EnumInfo i{{{"X", 0}, {"Y", 1}, {"Z", 2}}};
    return &i;
}
