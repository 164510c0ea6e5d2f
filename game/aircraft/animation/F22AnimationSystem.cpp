/*
 * Turns the four control values into angles for sixteen moving parts of the aircraft.
 * WingAnimationInterface only stores the values; Update then passes them to WingAnimationControl,
 * which eases each part's current angle towards a target from wing_targets and writes the results
 * to the part objects through surface_writer. The current angles live on between frames, so each
 * step starts where the last one ended. Fields exposes the settings and TraceFields the running
 * state.
 */
#include "game/aircraft/animation/F22AnimationSystem.h"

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

// Takes engine, yaw, pitch, roll, in that order. Nothing moves here: the parts react at the next
// Update, and if this is called twice before it, the later values win. NaN and infinity are stored
// as 0, but finite values are kept as given, without clamping to a range.
void F22AnimationSystem::WingAnimationInterface(float engineInput, float yawInput, float pitchInput, float rollInput) {
    m_EngineInput = Finite(engineInput);
    m_YawInput = Finite(yawInput);
    m_PitchInput = Finite(pitchInput);
    m_RollInput = Finite(rollInput);
}

// Pitch goes before yaw here, unlike in WingAnimationInterface. All four are floats, so swapping
// them would compile and cross the two controls.
void F22AnimationSystem::Update() { WingAnimationControl(m_EngineInput, m_PitchInput, m_YawInput, m_RollInput); }

// Gives the angles back to the caller; turning a part is the job of Write, and
// WingAnimationControl uses that one instead of this.
engine::Vector3 F22AnimationSystem::UpdateLocalEulerAngles(engine::Transform* transformRotate, float currentAngle,
                                              RotateAxis rotateAxis, bool invert) const {
    return surface_writer::WithAngle(transformRotate, currentAngle, static_cast<int>(rotateAxis), invert);
}

// The cast passes the axis on as a plain number, 0 for X, 1 for Y and 2 for Z, so the enum values
// must keep matching what surface_writer expects.
void F22AnimationSystem::Write(engine::SceneObject* part, float angle, RotateAxis axis, bool invert) {
    surface_writer::Write(part, angle, static_cast<int>(axis), invert);
}

// The base class's fields are visited first, then four settings for each part: object, axis,
// inversion flag and maximum angle. A new part needs its settings here, its check in Start, its
// angle in TraceFields, and both an easing line and a Write in WingAnimationControl.
void F22AnimationSystem::Fields(engine::FieldVisitor& v) {
    FighterAnimationSystem::Fields(v);
    Field(v, "leftSlat", leftSlat);
    Field(v, "leftSlatAxis", leftSlatAxis);
    Field(v, "leftSlatAxisInvert", leftSlatAxisInvert);
    Field(v, "leftSlatMaxAngle", leftSlatMaxAngle);
    Field(v, "rightSlat", rightSlat);
    Field(v, "rightSlatAxis", rightSlatAxis);
    Field(v, "rightSlatAxisInvert", rightSlatAxisInvert);
    Field(v, "rightSlatMaxAngle", rightSlatMaxAngle);
    Field(v, "leftAileron", leftAileron);
    Field(v, "leftAileronAxis", leftAileronAxis);
    Field(v, "leftAileronAxisInvert", leftAileronAxisInvert);
    Field(v, "leftAileronMaxAngle", leftAileronMaxAngle);
    Field(v, "rightAileron", rightAileron);
    Field(v, "rightAileronAxis", rightAileronAxis);
    Field(v, "rightAileronAxisInvert", rightAileronAxisInvert);
    Field(v, "rightAileronMaxAngle", rightAileronMaxAngle);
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
    Field(v, "leftEngineUpExhaust", leftEngineUpExhaust);
    Field(v, "leftEngineUpExhaustAxis", leftEngineUpExhaustAxis);
    // The nozzle flags are named without "Axis", unlike the flags of the wing surfaces and flame
    // roots. Keep to the exact string when setting them by name.
    Field(v, "leftEngineUpExhaustInvert", leftEngineUpExhaustInvert);
    Field(v, "leftEngineUpExhaustMaxAngle", leftEngineUpExhaustMaxAngle);
    Field(v, "leftEngineDownExhaust", leftEngineDownExhaust);
    Field(v, "leftEngineDownExhaustAxis", leftEngineDownExhaustAxis);
    Field(v, "leftEngineDownExhaustInvert", leftEngineDownExhaustInvert);
    Field(v, "leftEngineDownExhaustMaxAngle", leftEngineDownExhaustMaxAngle);
    Field(v, "rightEngineUpExhaust", rightEngineUpExhaust);
    Field(v, "rightEngineUpExhaustAxis", rightEngineUpExhaustAxis);
    Field(v, "rightEngineUpExhaustInvert", rightEngineUpExhaustInvert);
    Field(v, "rightEngineUpExhaustMaxAngle", rightEngineUpExhaustMaxAngle);
    Field(v, "rightEngineDownExhaust", rightEngineDownExhaust);
    Field(v, "rightEngineDownExhaustAxis", rightEngineDownExhaustAxis);
    Field(v, "rightEngineDownExhaustInvert", rightEngineDownExhaustInvert);
    Field(v, "rightEngineDownExhaustMaxAngle", rightEngineDownExhaustMaxAngle);
    Field(v, "leftTailFlameRoot", leftTailFlameRoot);
    Field(v, "leftTailFlameAxis", leftTailFlameAxis);
    Field(v, "leftTailFlameAxisInvert", leftTailFlameAxisInvert);
    Field(v, "leftTailFlameMaxAngle", leftTailFlameMaxAngle);
    Field(v, "rightTailFlameRoot", rightTailFlameRoot);
    Field(v, "rightTailFlameAxis", rightTailFlameAxis);
    Field(v, "rightTailFlameAxisInvert", rightTailFlameAxisInvert);
    Field(v, "rightTailFlameMaxAngle", rightTailFlameMaxAngle);
    // One rate serves all sixteen parts, so changing it alters the response of the nozzles and
    // flame roots along with the wing surfaces.
    Field(v, "wingsAnimationDamping", wingsAnimationDamping);
}

// Reports the state that changes in flight, apart from the settings in Fields. The angles are
// those before inversion: a part with its flag set and a traced angle of 10 is turned to -10.
void F22AnimationSystem::TraceFields(engine::FieldVisitor& v) {
    Field(v, "m_LeftSlatCurrentAngle", m_LeftSlatCurrentAngle);
    Field(v, "m_RightSlatCurrentAngle", m_RightSlatCurrentAngle);
    Field(v, "m_LeftAileronCurrentAngle", m_LeftAileronCurrentAngle);
    Field(v, "m_RightAileronCurrentAngle", m_RightAileronCurrentAngle);
    Field(v, "m_LeftFlapCurrentAngle", m_LeftFlapCurrentAngle);
    Field(v, "m_RightFlapCurrentAngle", m_RightFlapCurrentAngle);
    Field(v, "m_LeftElevatorCurrentAngle", m_LeftElevatorCurrentAngle);
    Field(v, "m_RightElevatorCurrentAngle", m_RightElevatorCurrentAngle);
    Field(v, "m_LeftRudderCurrentAngle", m_LeftRudderCurrentAngle);
    Field(v, "m_RightRudderCurrentAngle", m_RightRudderCurrentAngle);
    Field(v, "m_LeftEngineUpExhaustCurrentAngle", m_LeftEngineUpExhaustCurrentAngle);
    Field(v, "m_LeftEngineDownExhaustCurrentAngle", m_LeftEngineDownExhaustCurrentAngle);
    Field(v, "m_RightEngineUpExhaustCurrentAngle", m_RightEngineUpExhaustCurrentAngle);
    Field(v, "m_RightEngineDownExhaustCurrentAngle", m_RightEngineDownExhaustCurrentAngle);
    Field(v, "m_LeftTailFlameCurrentAngle", m_LeftTailFlameCurrentAngle);
    Field(v, "m_RightTailFlameCurrentAngle", m_RightTailFlameCurrentAngle);
    Field(v, "m_EngineInput", m_EngineInput);
    Field(v, "m_PitchInput", m_PitchInput);
    Field(v, "m_YawInput", m_YawInput);
    Field(v, "m_RollInput", m_RollInput);
}

// Collects the names of all unbound parts so that they go out in one report with the object's
// name. With only the slats unbound the list is "leftSlat", "rightSlat". The check does not
// disable the component, and it runs once, so a part unbound later is not reported from here.
void F22AnimationSystem::Start() {
    std::vector<std::string> missing;
    if (!leftSlat) missing.push_back("leftSlat");
    if (!rightSlat) missing.push_back("rightSlat");
    if (!leftAileron) missing.push_back("leftAileron");
    if (!rightAileron) missing.push_back("rightAileron");
    if (!leftFlap) missing.push_back("leftFlap");
    if (!rightFlap) missing.push_back("rightFlap");
    if (!leftElevator) missing.push_back("leftElevator");
    if (!rightElevator) missing.push_back("rightElevator");
    if (!leftRudder) missing.push_back("leftRudder");
    if (!rightRudder) missing.push_back("rightRudder");
    if (!leftEngineUpExhaust) missing.push_back("leftEngineUpExhaust");
    if (!leftEngineDownExhaust) missing.push_back("leftEngineDownExhaust");
    if (!rightEngineUpExhaust) missing.push_back("rightEngineUpExhaust");
    if (!rightEngineDownExhaust) missing.push_back("rightEngineDownExhaust");
    if (!leftTailFlameRoot) missing.push_back("leftTailFlameRoot");
    if (!rightTailFlameRoot) missing.push_back("rightTailFlameRoot");
    surface_writer::ReportMissing("F22AnimationSystem", Name(), missing);
}

// Works in two passes: first all current angles are moved one step towards their targets, then all
// are written to the parts. The parameters are engine, pitch, yaw and roll. Each call advances the
// smoothing by one frame's time, so a second call in the same frame would make the parts move
// faster.
void F22AnimationSystem::WingAnimationControl(float e, float p, float y, float r) {
    const float dt = engine::Time::DeltaTime();
    const float D = wingsAnimationDamping;
    // The pattern for every part: a wing_targets function turns the maximum angle and the inputs
    // into a target, and Approach moves the stored angle towards it. The result must go back into
    // the same member, or the motion would start over each frame. The rudders have separate left
    // and right functions, so the same yaw and engine values can give them different targets.
    m_LeftRudderCurrentAngle = Approach(m_LeftRudderCurrentAngle, LeftRudder(leftRudderMaxAngle, y, e), dt, D);
    m_RightRudderCurrentAngle = Approach(m_RightRudderCurrentAngle, RightRudder(rightRudderMaxAngle, y, e), dt, D);
    // Both flaps share one function that takes only the engine value. With equal maximum angles
    // they therefore move alike, whatever the roll input is.
    m_LeftFlapCurrentAngle = Approach(m_LeftFlapCurrentAngle, BrakeFlap(leftFlapMaxAngle, e), dt, D);
    m_RightFlapCurrentAngle = Approach(m_RightFlapCurrentAngle, BrakeFlap(rightFlapMaxAngle, e), dt, D);
    // The nozzle flaps differ by up and down, not by left and right. Both engines get the same
    // engine and pitch values, so with equal maximum angles they deflect together, and roll and
    // yaw have no part in it.
    m_LeftEngineUpExhaustCurrentAngle =
        Approach(m_LeftEngineUpExhaustCurrentAngle, UpNozzle(leftEngineUpExhaustMaxAngle, e, p), dt, D);
    m_LeftEngineDownExhaustCurrentAngle =
        Approach(m_LeftEngineDownExhaustCurrentAngle, DownNozzle(leftEngineDownExhaustMaxAngle, e, p), dt, D);
    m_RightEngineUpExhaustCurrentAngle =
        Approach(m_RightEngineUpExhaustCurrentAngle, UpNozzle(rightEngineUpExhaustMaxAngle, e, p), dt, D);
    m_RightEngineDownExhaustCurrentAngle =
        Approach(m_RightEngineDownExhaustCurrentAngle, DownNozzle(rightEngineDownExhaustMaxAngle, e, p), dt, D);
    // The flame roots follow pitch alone; the engine value does not enter their target.
    m_LeftTailFlameCurrentAngle = Approach(m_LeftTailFlameCurrentAngle, FlameRoot(leftTailFlameMaxAngle, p), dt, D);
    m_RightTailFlameCurrentAngle = Approach(m_RightTailFlameCurrentAngle, FlameRoot(rightTailFlameMaxAngle, p), dt, D);
    // Slat takes pitch before engine, the reverse of UpNozzle and DownNozzle above. The compiler
    // cannot catch a swap between two floats.
    m_LeftSlatCurrentAngle = Approach(m_LeftSlatCurrentAngle, Slat(leftSlatMaxAngle, p, e), dt, D);
    m_RightSlatCurrentAngle = Approach(m_RightSlatCurrentAngle, Slat(rightSlatMaxAngle, p, e), dt, D);
    // Roll is the only input for the ailerons.
    m_LeftAileronCurrentAngle = Approach(m_LeftAileronCurrentAngle, LeftAileron(leftAileronMaxAngle, r), dt, D);
    m_RightAileronCurrentAngle = Approach(m_RightAileronCurrentAngle, RightAileron(rightAileronMaxAngle, r), dt, D);
    // The elevators take both pitch and roll, with one function per side, so roll can set the two
    // apart while pitch is held.
    m_LeftElevatorCurrentAngle = Approach(m_LeftElevatorCurrentAngle, LeftElevator(leftElevatorMaxAngle, p, r), dt, D);
    m_RightElevatorCurrentAngle = Approach(m_RightElevatorCurrentAngle, RightElevator(rightElevatorMaxAngle, p, r), dt, D);

    // Inversion enters only in this pass. The stored angle keeps its sign, so flipping a flag
    // while running mirrors the part at once and leaves the smoothing undisturbed.
    Write(leftSlat, m_LeftSlatCurrentAngle, leftSlatAxis, leftSlatAxisInvert);
    Write(rightSlat, m_RightSlatCurrentAngle, rightSlatAxis, rightSlatAxisInvert);
    Write(leftAileron, m_LeftAileronCurrentAngle, leftAileronAxis, leftAileronAxisInvert);
    Write(rightAileron, m_RightAileronCurrentAngle, rightAileronAxis, rightAileronAxisInvert);
    Write(leftFlap, m_LeftFlapCurrentAngle, leftFlapAxis, leftFlapAxisInvert);
    Write(rightFlap, m_RightFlapCurrentAngle, rightFlapAxis, rightFlapAxisInvert);
    Write(leftElevator, m_LeftElevatorCurrentAngle, leftElevatorAxis, leftElevatorAxisInvert);
    Write(rightElevator, m_RightElevatorCurrentAngle, rightElevatorAxis, rightElevatorAxisInvert);
    Write(leftRudder, m_LeftRudderCurrentAngle, leftRudderAxis, leftRudderAxisInvert);
    Write(rightRudder, m_RightRudderCurrentAngle, rightRudderAxis, rightRudderAxisInvert);
    Write(leftEngineUpExhaust, m_LeftEngineUpExhaustCurrentAngle, leftEngineUpExhaustAxis, leftEngineUpExhaustInvert);
    Write(leftEngineDownExhaust, m_LeftEngineDownExhaustCurrentAngle, leftEngineDownExhaustAxis,
          leftEngineDownExhaustInvert);
    Write(rightEngineUpExhaust, m_RightEngineUpExhaustCurrentAngle, rightEngineUpExhaustAxis, rightEngineUpExhaustInvert);
    Write(rightEngineDownExhaust, m_RightEngineDownExhaustCurrentAngle, rightEngineDownExhaustAxis,
          rightEngineDownExhaustInvert);
    Write(leftTailFlameRoot, m_LeftTailFlameCurrentAngle, leftTailFlameAxis, leftTailFlameAxisInvert);
    Write(rightTailFlameRoot, m_RightTailFlameCurrentAngle, rightTailFlameAxis, rightTailFlameAxisInvert);
}
