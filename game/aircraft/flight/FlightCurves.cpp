#include "game/aircraft/flight/FlightCurves.h"

FlightAnimCurve::FlightAnimCurve(const std::vector<engine::Keyframe>& keyframes) {
    for (const engine::Keyframe& k : keyframes) curve.AddKey(k.time, k.value);
}

FlightAnimCurveForVector3::FlightAnimCurveForVector3(const std::vector<engine::Vector3>& vector3) {
    for (size_t k = 0; k < vector3.size(); ++k) {
        // k / 10 rounds to the same float as the literal times (0.3f, 0.7f...).
        float t = static_cast<float>(k) / 10.0f;
        x_Curve.AddKey(t, vector3[k].x);
        y_Curve.AddKey(t, vector3[k].y);
        z_Curve.AddKey(t, vector3[k].z);
    }
}
