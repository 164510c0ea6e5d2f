/*
 * Animates the F-35's slats, flaps, elevators, rudders and engine exhaust from four control
 * values. The values are stored by WingAnimationInterface and used at each Update, where
 * WingAnimationControl eases nine angles towards their wing_targets and writes them to the part
 * objects. There are no ailerons: the flaps take the roll input as well. The exhaust is a list of
 * objects that share a single angle and have their own damping rate.
 */
#include "game/aircraft/animation/F35AnimationSystem.h"

#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/aircraft/animation/SurfaceWriter.h"
#include "game/aircraft/animation/WingTargets.h"

using namespace wing_targets;

namespace {
// A control value that is not a number would freeze the parts at NaN.
float Finite(float x) { return std::isfinite(x) ? x : 0.0f; }
} // namespace

// Only stores the values, in the order engine, yaw, pitch, roll; the next Update applies them. A
// value that is not finite becomes 0, and finite ones are not limited to a range.
void F35AnimationSystem::WingAnimationInterface(float engineInput, float yawInput, float pitchInput, float rollInput) {
    m_EngineInput = Finite(engineInput);
    m_YawInput = Finite(yawInput);
    m_PitchInput = Finite(pitchInput);
    m_RollInput = Finite(rollInput);
}

// Hands over pitch before yaw, as WingAnimationControl expects, and not in the order in which the
// values arrived.
void F35AnimationSystem::Update() { WingAnimationControl(m_EngineInput, m_PitchInput, m_YawInput, m_RollInput); }

engine::Vector3 F35AnimationSystem::UpdateLocalEulerAngles(engine::Transform* transformRotate, float currentAngle,
                                              RotateAxis rotateAxis, bool invert) const {
    return surface_writer::WithAngle(transformRotate, currentAngle, static_cast<int>(rotateAxis), invert);
}

// Passes the axis on as 0, 1 or 2, so the order of the enum values is part of the contract with
// surface_writer.
void F35AnimationSystem::Write(engine::SceneObject* part, float angle, RotateAxis axis, bool invert) {
    surface_writer::Write(part, angle, static_cast<int>(axis), invert);
}

// Visits the base class's settings before its own. The names are strings of their own, so renaming
// a member does not rename the setting.
void F35AnimationSystem::Fields(engine::FieldVisitor& v) {
    FighterAnimationSystem::Fields(v);
    Field(v, "leftSlat", leftSlat);
    Field(v, "leftSlatAxis", leftSlatAxis);
    Field(v, "leftSlatAxisInvert", leftSlatAxisInvert);
    Field(v, "leftSlatMaxAngle", leftSlatMaxAngle);
    Field(v, "rightSlat", rightSlat);
    Field(v, "rightSlatAxis", rightSlatAxis);
    Field(v, "rightSlatAxisInvert", rightSlatAxisInvert);
    Field(v, "rightSlatMaxAngle", rightSlatMaxAngle);
    Field(v, "leftFlap", leftFlap);
    Field(v, "leftFlapAxis", leftFlapAxis);
    Field(v, "leftFlapAxisInvert", leftFlapAxisInvert);
    Field(v, "leftFlapMaxAngle", leftFlapMaxAngle);
    Field(v, "rightFlap", rightFlap);
    Field(v, "rightFlapAxis", rightFlapAxis);
    Field(v, "rightFlapAxisInvert", rightFlapAxisInvert);
    Field(v, "rightFlapMaxAngle", rightFlapMaxAngle);
    Field(v, "leftElevator", leftElevator);
    Field(v, "leftElevatorAxisInvert", leftElevatorAxisInvert);
    Field(v, "leftElevatorAxis", leftElevatorAxis);
    Field(v, "leftElevatorMaxAngle", leftElevatorMaxAngle);
    Field(v, "rightElevator", rightElevator);
    Field(v, "rightElevatorAxis", rightElevatorAxis);
    Field(v, "rightElevatorAxisInvert", rightElevatorAxisInvert);
    Field(v, "rightElevatorMaxAngle", rightElevatorMaxAngle);
    Field(v, "leftRudder", leftRudder);
    Field(v, "leftRudderAxis", leftRudderAxis);
    Field(v, "leftRudderAxisInvert", leftRudderAxisInvert);
    Field(v, "leftRudderMaxAngle", leftRudderMaxAngle);
    Field(v, "rightRudder", rightRudder);
    Field(v, "rightRudderAxis", rightRudderAxis);
    Field(v, "rightRudderAxisInvert", rightRudderAxisInvert);
    Field(v, "rightRudderMaxAngle", rightRudderMaxAngle);
    // Axis, inversion flag and maximum angle are set once for the whole array, so its objects must
    // all turn correctly about the same local axis and in the same sense.
    Field(v, "exhaustArray", exhaustArray);
    Field(v, "exhaustAxis", exhaustAxis);
    Field(v, "exhaustAxisInvert", exhaustAxisInvert);
    Field(v, "exhaustMaxAngle", exhaustMaxAngle);
    Field(v, "wingsAnimationDamping", wingsAnimationDamping);
    Field(v, "exhaustsAnimationDamping", exhaustsAnimationDamping);
}

// The traced angles are the smoothed ones before inversion. One exhaust value stands for the whole
// array.
void F35AnimationSystem::TraceFields(engine::FieldVisitor& v) {
    Field(v, "m_LeftSlatCurrentAngle", m_LeftSlatCurrentAngle);
    Field(v, "m_RightSlatCurrentAngle", m_RightSlatCurrentAngle);
    Field(v, "m_LeftFlapCurrentAngle", m_LeftFlapCurrentAngle);
    Field(v, "m_RightFlapCurrentAngle", m_RightFlapCurrentAngle);
    Field(v, "m_LeftElevatorCurrentAngle", m_LeftElevatorCurrentAngle);
    Field(v, "m_RightElevatorCurrentAngle", m_RightElevatorCurrentAngle);
    Field(v, "m_LeftRudderCurrentAngle", m_LeftRudderCurrentAngle);
    Field(v, "m_RightRudderCurrentAngle", m_RightRudderCurrentAngle);
    Field(v, "m_ExhaustCurrentAngle", m_ExhaustCurrentAngle);
    Field(v, "m_EngineInput", m_EngineInput);
    Field(v, "m_PitchInput", m_PitchInput);
    Field(v, "m_YawInput", m_YawInput);
    Field(v, "m_RollInput", m_RollInput);
}

// Gathers all missing names for a single report and lets the component run on. The exhaust array
// counts as missing when it is empty.
void F35AnimationSystem::Start() {
    std::vector<std::string> missing;
    if (!leftSlat) missing.push_back("leftSlat");
    if (!rightSlat) missing.push_back("rightSlat");
    if (!leftFlap) missing.push_back("leftFlap");
    if (!rightFlap) missing.push_back("rightFlap");
    if (!leftElevator) missing.push_back("leftElevator");
    if (!rightElevator) missing.push_back("rightElevator");
    if (!leftRudder) missing.push_back("leftRudder");
    if (!rightRudder) missing.push_back("rightRudder");
    if (exhaustArray.empty()) missing.push_back("exhaustArray");
    surface_writer::ReportMissing("F35AnimationSystem", Name(), missing);
}

// Eases all nine angles first and writes them to the parts afterwards. Each call advances the
// smoothing by one frame's time, so it belongs in a frame once.
void F35AnimationSystem::WingAnimationControl(float e, float p, float y, float r) {
    const float dt = engine::Time::DeltaTime();
    // The exhaust has a rate of its own, so its response can be tuned without touching the wing
    // surfaces.
    const float D = wingsAnimationDamping, DE = exhaustsAnimationDamping;
    m_LeftRudderCurrentAngle = Approach(m_LeftRudderCurrentAngle, LeftRudder(leftRudderMaxAngle, y, e), dt, D);
    m_RightRudderCurrentAngle = Approach(m_RightRudderCurrentAngle, RightRudder(rightRudderMaxAngle, y, e), dt, D);
    // The flaps combine the engine value with roll. Each side has its own function, so roll can
    // move them apart, which a shared function with the same inputs could not do.
    m_LeftFlapCurrentAngle = Approach(m_LeftFlapCurrentAngle, F35LeftFlap(leftFlapMaxAngle, e, r), dt, D);
    m_RightFlapCurrentAngle = Approach(m_RightFlapCurrentAngle, F35RightFlap(rightFlapMaxAngle, e, r), dt, D);
    // Stepped once here and not in the loop over the array below. Inside the loop the angle would
    // advance once per object, and the speed would depend on the array's length.
    m_ExhaustCurrentAngle = Approach(m_ExhaustCurrentAngle, Exhaust(exhaustMaxAngle, e), dt, DE);
    // Slat takes pitch first and engine second, while the rudder and flap functions take engine in
    // other places. Check the order when copying one of these lines.
    m_LeftSlatCurrentAngle = Approach(m_LeftSlatCurrentAngle, Slat(leftSlatMaxAngle, p, e), dt, D);
    m_RightSlatCurrentAngle = Approach(m_RightSlatCurrentAngle, Slat(rightSlatMaxAngle, p, e), dt, D);
    // Pitch and roll both enter the elevator targets, with separate functions for left and right.
    m_LeftElevatorCurrentAngle = Approach(m_LeftElevatorCurrentAngle, LeftElevator(leftElevatorMaxAngle, p, r), dt, D);
    m_RightElevatorCurrentAngle = Approach(m_RightElevatorCurrentAngle, RightElevator(rightElevatorMaxAngle, p, r), dt, D);

    // The inversion flags act only from here on, so the stored angles keep their sign for the next
    // step.
    Write(leftSlat, m_LeftSlatCurrentAngle, leftSlatAxis, leftSlatAxisInvert);
    Write(rightSlat, m_RightSlatCurrentAngle, rightSlatAxis, rightSlatAxisInvert);
    Write(leftFlap, m_LeftFlapCurrentAngle, leftFlapAxis, leftFlapAxisInvert);
    Write(rightFlap, m_RightFlapCurrentAngle, rightFlapAxis, rightFlapAxisInvert);
    Write(leftElevator, m_LeftElevatorCurrentAngle, leftElevatorAxis, leftElevatorAxisInvert);
    Write(rightElevator, m_RightElevatorCurrentAngle, rightElevatorAxis, rightElevatorAxisInvert);
    Write(leftRudder, m_LeftRudderCurrentAngle, leftRudderAxis, leftRudderAxisInvert);
    Write(rightRudder, m_RightRudderCurrentAngle, rightRudderAxis, rightRudderAxisInvert);
    // Each object in the array receives the same angle, axis and flag. An empty array simply
    // writes nothing.
    for (engine::SceneObject* x : exhaustArray) Write(x, m_ExhaustCurrentAngle, exhaustAxis, exhaustAxisInvert);
}
