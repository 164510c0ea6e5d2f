/*
 * Expresses types that the visitor does not handle directly through ones it does, and maps
 * enumeration names to numbers. A transform travels as its object and a curve as an array of key
 * records. Both helpers fill a temporary, let the visitor read or change it, and store the result,
 * so one function serves writing and reading.
 */
#include "engine/core/Fields.h"

#include <cmath>
#include <limits>

#include "engine/core/SceneObject.h"

namespace engine {

const char* EnumInfo::NameOf(int32_t v) const {
    // If two names share a value, the first listed is returned. The pointer refers to text inside
    // values and is valid only while that entry is.
    for (const auto& e : values)
        if (e.second == v) return e.first.c_str();
    return nullptr;
}

bool EnumInfo::ValueOf(const std::string& name, int32_t& out) const {
    for (const auto& e : values)
        if (e.first == name) {
            out = e.second;
            return true;
        }
    return false;
}

void FieldTransformRef(FieldVisitor& v, const char* name, Transform*& t) {
    SceneObject* o = t ? t->GetObject() : nullptr;
    v.ObjectRef(name, o);
    t = o ? o->GetTransform() : nullptr;
}

namespace {
// A key as files write it; missing tangents mean "automatic".
struct KeyRecord {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = std::numeric_limits<float>::quiet_NaN();
    float outTangent = std::numeric_limits<float>::quiet_NaN();
    void Fields(FieldVisitor& v) {
        Field(v, "time", time);
        Field(v, "value", value);
        Field(v, "inTangent", inTangent);
        Field(v, "outTangent", outTangent);
    }
};
} // namespace

void FieldCurve(FieldVisitor& v, const char* name, Curve& c) {
    std::vector<KeyRecord> keys;
    for (const Keyframe& k : c.Keys()) keys.push_back({k.time, k.value, k.inTangent, k.outTangent});
    std::vector<KeyRecord> before = keys;
    Field(v, name, keys);
    // NaN never equals itself, so two automatic tangents need the isnan test to match. Unchanged
    // keys, as after writing, leave the curve alone.
    bool same = keys.size() == before.size();
    for (size_t i = 0; same && i < keys.size(); ++i)
        same = keys[i].time == before[i].time && keys[i].value == before[i].value &&
               (keys[i].inTangent == before[i].inTangent || (std::isnan(keys[i].inTangent) && std::isnan(before[i].inTangent))) &&
               (keys[i].outTangent == before[i].outTangent || (std::isnan(keys[i].outTangent) && std::isnan(before[i].outTangent)));
    if (same) return;
    bool automatic = true;
    for (const KeyRecord& k : keys)
        if (!std::isnan(k.inTangent) || !std::isnan(k.outTangent)) automatic = false;
    // The points form is used only if no key has a tangent. Once one is given, missing ones become
    // 0, which is flat.
    if (automatic) {
        std::vector<std::pair<float, float>> pts;
        for (const KeyRecord& k : keys) pts.emplace_back(k.time, k.value);
        c = Curve(pts);
    } else {
        std::vector<Keyframe> kf;
        for (const KeyRecord& k : keys)
            kf.push_back({k.time, k.value, std::isnan(k.inTangent) ? 0.0f : k.inTangent,
                          std::isnan(k.outTangent) ? 0.0f : k.outTangent});
        c = Curve(std::move(kf));
    }
}

} // namespace engine
