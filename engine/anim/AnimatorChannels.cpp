/*
 * Turns named curves into channel indices at bind time and sampled values into object changes on
 * each step. ChannelFor only appends to m_Channels and m_Targets, so the indices stored in the
 * states stay valid until the next Bind clears both. For a layer, Step resets the written flags,
 * calls Sample for the current clip and for a fading one, then ApplyChannels, which blends the two
 * sides and gathers the results per target before it touches the transform.
 */
#include "engine/anim/Animator.h"

// The Animator's property channels: binding clip curves to the objects and
// properties they animate, sampling clips and writing the values.

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"

namespace engine {

namespace {
// kind must equal the position in Channel::Kind, as ChannelFor casts it straight to the enum.
struct ChannelName {
    const char* name;
    int kind;
};
// Transform channels and the active flag; everything else goes through the
// property registry.
constexpr ChannelName BUILT_IN[] = {
    {"localPosition.x", 0},    {"localPosition.y", 1},    {"localPosition.z", 2},
    {"localEulerAngles.x", 3}, {"localEulerAngles.y", 4}, {"localEulerAngles.z", 5},
    {"localRotation.x", 6},    {"localRotation.y", 7},    {"localRotation.z", 8},
    {"localRotation.w", 9},    {"localScale.x", 10},      {"localScale.y", 11},
    {"localScale.z", 12},      {"active", 13},
};

} // namespace

int Animator::ChannelFor(const std::string& path, const std::string& property, const std::string& clipName) {
    Transform* tr = path.empty() ? GetTransform() : GetTransform()->Find(path);
    if (!tr) {
        Log::Warning("Animator on '{0}': clip '{1}' animates '{2}' of missing object '{3}'", Name(), clipName, property,
                     path);
        return -1;
    }
    SceneObject* obj = tr->GetObject();
    int kind = -1;
    for (const ChannelName& c : BUILT_IN)
        if (property == c.name) kind = c.kind;
    AnimatedPropertySetter setter;
    if (kind < 0) {
        const AnimatedPropertyBinder* binder = AnimationPropertyRegistry::Find(property);
        if (!binder) {
            Log::Warning("Animator on '{0}': clip '{1}' animates unknown property '{2}'", Name(), clipName, property);
            return -1;
        }
        setter = (*binder)(obj);
        if (!setter) {
            Log::Warning("Animator on '{0}': clip '{1}' animates '{2}', which object '{3}' does not have", Name(),
                         clipName, property, obj->Name());
            return -1;
        }
        kind = Channel::Custom;
    }
    // Matched by object and not by path, so two paths that lead to one object share a target and
    // its transform writes are gathered.
    int target = -1;
    for (size_t i = 0; i < m_Targets.size(); ++i)
        if (m_Targets[i].object == obj) target = static_cast<int>(i);
    if (target < 0) {
        Target t;
        t.object = obj;
        t.baseEuler = tr->LocalEulerAngles();
        m_Targets.push_back(t);
        target = static_cast<int>(m_Targets.size()) - 1;
    }
    // Built-in channels are shared across clips and paths; custom ones are matched only by Bind's
    // map of path and property.
    if (kind != Channel::Custom)
        for (size_t i = 0; i < m_Channels.size(); ++i)
            if (m_Channels[i].target == target && m_Channels[i].kind == kind) return static_cast<int>(i);
    Channel ch;
    ch.kind = static_cast<Channel::Kind>(kind);
    ch.target = target;
    ch.setter = std::move(setter);
    m_Channels.push_back(std::move(ch));
    return static_cast<int>(m_Channels.size()) - 1;
}

void Animator::Sample(const BoundState& s, double time, bool intoFrom) {
    if (!s.clip) return;
    // At 4.5 s a 2 s clip is read at 0.5 when looping and at its end, 2, otherwise.
    double t = s.loop ? std::fmod(std::max(time, 0.0), static_cast<double>(s.length)) : std::clamp(time, 0.0, double(s.length));
    const auto& curves = s.clip->curves;
    for (const BoundCurve& bc : s.curves) {
        if (bc.curveIndex >= curves.size()) continue; // the clip was edited after binding
        float v = curves[bc.curveIndex].curve.Evaluate(static_cast<float>(t));
        Channel& ch = m_Channels[bc.channel];
        if (intoFrom) {
            ch.fromValue = v;
            ch.fromWritten = true;
        } else {
            ch.value = v;
            ch.written = true;
        }
    }
}

void Animator::ApplyChannels(float fadeWeight) {
    for (Target& t : m_Targets) t.touched = 0;
    for (Channel& ch : m_Channels) {
        if (!ch.written && !ch.fromWritten) continue;
        // From 10 to 20 at weight 0.25 gives 12.5. A channel that only one side animates takes
        // that side's value in full, whatever the weight.
        float v = ch.written && ch.fromWritten ? ch.fromValue + (ch.value - ch.fromValue) * fadeWeight
                                               : (ch.written ? ch.value : ch.fromValue);
        // Kept for the activation pass at the end, which reads the blended result from here.
        ch.value = v;
        Target& t = m_Targets[ch.target];
        if (ch.kind == Channel::Custom) {
            if (Alive(t.object)) ch.setter(v);
            continue;
        }
        if (ch.kind == Channel::Active) continue; // applied last
        t.touched |= static_cast<uint16_t>(1u << ch.kind);
        switch (ch.kind) {
        case Channel::PosX: t.position.x = v; break;
        case Channel::PosY: t.position.y = v; break;
        case Channel::PosZ: t.position.z = v; break;
        case Channel::EulerX: t.euler.x = v; break;
        case Channel::EulerY: t.euler.y = v; break;
        case Channel::EulerZ: t.euler.z = v; break;
        case Channel::RotX: t.rotation.x = v; break;
        case Channel::RotY: t.rotation.y = v; break;
        case Channel::RotZ: t.rotation.z = v; break;
        case Channel::RotW: t.rotation.w = v; break;
        case Channel::ScaleX: t.scale.x = v; break;
        case Channel::ScaleY: t.scale.y = v; break;
        case Channel::ScaleZ: t.scale.z = v; break;
        default: break;
        }
    }
    auto has = [](uint16_t mask, int kind) { return (mask & (1u << kind)) != 0; };
    for (Target& t : m_Targets) {
        if (!t.touched || !Alive(t.object)) continue;
        Transform* tr = t.object->GetTransform();
        // Bits 0 to 2 are the position axes. The current position is read first so that axes
        // without a curve keep values set elsewhere.
        if (t.touched & 0x7) {
            Vector3 p = tr->LocalPosition();
            for (int a = 0; a < 3; ++a)
                if (has(t.touched, Channel::PosX + a)) p[a] = t.position[a];
            tr->SetLocalPosition(p);
        }
        // Angles are not read back from the rotation, since one rotation fits several sets of
        // angles; axes without a curve use the angles noted at bind time.
        if (t.touched & (0x7 << Channel::EulerX)) {
            for (int a = 0; a < 3; ++a)
                if (has(t.touched, Channel::EulerX + a)) t.baseEuler[a] = t.euler[a];
            tr->SetLocalRotation(Euler(t.baseEuler));
        }
        if (t.touched & (0xF << Channel::RotX)) {
            Quaternion q = tr->LocalRotation();
            Vector4 c(q.x, q.y, q.z, q.w);
            for (int a = 0; a < 4; ++a)
                if (has(t.touched, Channel::RotX + a)) c[a] = t.rotation[a];
            // Blending component by component shortens the quaternion: halfway between (0, 0, 0,
            // 1) and (0, 0, 1, 0) it is (0, 0, 0.5, 0.5) with length 0.71. Dividing by the length
            // makes it a rotation again; near zero length the old rotation stays. The constructor
            // takes w first.
            float len = glm::length(c);
            if (len > 1e-6f) tr->SetLocalRotation(Quaternion(c.w / len, c.x / len, c.y / len, c.z / len));
        }
        if (t.touched & (0x7 << Channel::ScaleX)) {
            Vector3 s = tr->LocalScale();
            for (int a = 0; a < 3; ++a)
                if (has(t.touched, Channel::ScaleX + a)) s[a] = t.scale[a];
            tr->SetLocalScale(s);
        }
    }
    // Activation last: switching off the animator's own object runs OnDisable here.
    for (size_t i = 0; i < m_Channels.size(); ++i) {
        Channel& ch = m_Channels[i];
        if (ch.kind != Channel::Active || (!ch.written && !ch.fromWritten)) continue;
        SceneObject* o = m_Targets[ch.target].object;
        // A fade from 1 to 0 leaves the object on up to weight 0.5 and switches it off beyond
        // that.
        bool on = ch.value >= 0.5f;
        // SetActive is called only on a change, not on every step with a steady value.
        if (Alive(o) && o->ActiveSelf() != on) o->SetActive(on);
    }
}

} // namespace engine
