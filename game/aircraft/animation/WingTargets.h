#pragma once
// Target angles (degrees) of the control surfaces and nozzles for the
// control values e (throttle demand; below 0 is braking), p (pitch),
// y (yaw), r (roll), each part with maximum angle M. Shared by the three
// player models' animation systems; the table is the models' look: while
// braking the rudders splay as air brakes, the flaps go down and the
// nozzles close to rest, and the slats droop when pitching down or braking.

#include <algorithm>

namespace wing_targets {

inline float Clamp(float x, float a, float b) { return std::min(std::max(x, a), b); }
inline float Clamp01(float x) { return Clamp(x, 0.0f, 1.0f); }

inline float Slat(float M, float p, float e) { return M * Clamp(Clamp(p, -1.0f, 0.0f) + Clamp(e, -1.0f, 0.0f), -1.0f, 0.0f); }
inline float LeftAileron(float M, float r) { return -M * r; }
inline float RightAileron(float M, float r) { return M * r; }
// F-18 and F-22 flaps: down while braking only.
inline float BrakeFlap(float M, float e) { return e >= 0.0f ? 0.0f : -M * e; }
// F-35 flaperons: roll in flight, droop while braking.
inline float F35LeftFlap(float M, float e, float r) { return e >= 0.0f ? -M * r : M * Clamp01(-r - e); }
inline float F35RightFlap(float M, float e, float r) { return e >= 0.0f ? M * r : M * Clamp01(r - e); }
inline float LeftElevator(float M, float p, float r) { return M * (p - r); }
inline float RightElevator(float M, float p, float r) { return M * (p + r); }
inline float LeftRudder(float M, float y, float e) { return e >= 0.0f ? -M * y : M * (-y - e); }
inline float RightRudder(float M, float y, float e) { return e >= 0.0f ? -M * y : M * (e - y); }
inline float Exhaust(float M, float e) { return e >= 0.0f ? M * e : 0.0f; }
// F-22 thrust-vectoring nozzle flaps and flame roots.
inline float UpNozzle(float M, float e, float p) { return e >= 0.0f ? M * (0.5f * e - p) : -M * p; }
inline float DownNozzle(float M, float e, float p) { return e >= 0.0f ? -M * (0.5f * e + p) : -M * p; }
inline float FlameRoot(float M, float p) { return M * p; }

// Moves a current angle towards its target with damping rate D (1/s) over
// dt: the step factor is min(1, dt D), never below 0 so a negative rate
// from the data cannot push the part away from its target.
inline float Approach(float current, float target, float dt, float damping) {
    return current + (target - current) * Clamp(dt * damping, 0.0f, 1.0f);
}

} // namespace wing_targets
