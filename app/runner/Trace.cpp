/*
 * Turns the state of a scene into one line of JSON per frame and appends it to a file. Open has to
 * succeed first, since WriteFrame does nothing without a file; FrameLine is static and builds the
 * text without one. Below it, ObjectJson gathers an object's transform and component fields, and
 * ToJson converts the field tree. A failed write does not stop the run: the first error is
 * remembered and comes out of Close, so its result tells whether the trace is complete.
 */
#include "app/runner/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace aeroduel {

using nlohmann::json;

namespace {
// Rounded so traces compare equal across runs and stay short. JSON has no
// NaN or infinity: those are written as strings rather than hidden.
json Round(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // For example 1.234567 is scaled to 123456.7, rounds to 123457 and comes back as 1.23457.
    const double r = std::round(v * 1e5) / 1e5 + 0.0; // + 0.0 turns -0 into 0
    // A finite value above about 1.8e303 overflows to infinity when multiplied by 1e5.
    if (!std::isfinite(r)) return v; // too large to scale: as it is
    return r;
}

// Recurses only into arrays and records. Object, component and asset references are written as a
// name or path, so references that point back at each other cannot make it loop.
json ToJson(const engine::FieldNode& n) {
    using K = engine::FieldNode::Kind;
    switch (n.kind) {
        case K::Null: return nullptr;
        case K::Bool: return n.boolean;
        case K::Number: return Round(n.number);
        case K::String: return n.text;
        case K::Array: {
            json a = json::array();
            for (const auto& i : n.items) a.push_back(ToJson(i));
            return a;
        }
        case K::Record: {
            json o = json::object();
            for (const auto& m : n.members) o[m.first] = ToJson(m.second);
            return o;
        }
        case K::ObjectPtr: return engine::Alive(n.object) ? json(n.object->Name()) : json(nullptr);
        case K::ComponentPtr:
            return engine::Alive(n.component) ? json(n.component->Name() + "." + n.component->TypeName())
                                              : json(nullptr);
        case K::AssetPtr: return n.asset ? json(n.asset->AssetPath()) : json(nullptr);
    }
    return nullptr;
}

json ObjectJson(engine::SceneObject* o) {
    json j;
    j["name"] = o->Name();
    j["active"] = o->ActiveInHierarchy();
    engine::Vector3 p = o->GetTransform()->Position();
    engine::Vector3 e = o->GetTransform()->EulerAngles();
    j["pos"] = {Round(p.x), Round(p.y), Round(p.z)};
    j["rot"] = {Round(e.x), Round(e.y), Round(e.z)};
    json comps = json::object();
    for (const auto& c : o->Components()) {
        if (c->IsDestroyed()) continue;
        engine::FieldWriter w;
        c->TraceFields(w);
        if (!w.Result().members.empty()) comps[c->TypeName()] = ToJson(w.Result());
    }
    if (!comps.empty()) j["state"] = comps;
    return j;
}
} // namespace

TraceWriter::~TraceWriter() {
    if (m_File) std::fclose(m_File);
}

bool TraceWriter::Open(const std::string& path, std::string& error) {
    m_Path = path;
    m_WriteFailed = false;
    std::error_code ec;
    // The error_code overload does not throw; if the query itself fails it returns false and fopen
    // decides.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": cannot write the trace file: it is a directory";
        return false;
    }
    m_File = std::fopen(path.c_str(), "wb");
    if (!m_File) {
        error = path + ": cannot write the trace file";
        return false;
    }
    return true;
}

std::string TraceWriter::FrameLine(const engine::Scene* scene, const std::vector<std::string>& names,
                                   unsigned long long frame, double gameTime) {
    json line;
    line["frame"] = frame;
    line["time"] = Round(gameTime);
    json objs = json::array();
    if (scene) {
        if (names.empty()) {
            for (engine::SceneObject* o : scene->RootObjects())
                if (engine::Alive(o)) objs.push_back(ObjectJson(o));
        } else {
            // Each name yields one entry in the order given, found or not, so entries keep their
            // position from frame to frame.
            for (const std::string& n : names) {
                engine::SceneObject* o = scene->Find(n);
                // Objects that survive scene loads (the app services) are traced by name too.
                if (!o)
                    if (engine::Engine* e = engine::Engine::Current()) o = e->Scenes().PersistentScene().Find(n);
                if (o) objs.push_back(ObjectJson(o));
                else objs.push_back(json{{"name", n}, {"missing", true}});
            }
        }
    }
    line["objects"] = std::move(objs);
    return line.dump();
}

void TraceWriter::WriteFrame(const engine::Scene* scene, unsigned long long frame, double gameTime) {
    if (!m_File) return;
    std::string s = FrameLine(scene, m_Names, frame, gameTime);
    s += '\n';
    // Only the first failure reads errno, so later ones do not replace its cause. Output is
    // buffered, so a full disk may not show until Close flushes.
    if (std::fwrite(s.data(), 1, s.size(), m_File) != s.size() && !m_WriteFailed) {
        m_WriteFailed = true;
        m_Error = std::strerror(errno);
    }
}

bool TraceWriter::Close(std::string& error) {
    if (!m_File) return true;
    const bool flushed = std::fflush(m_File) == 0;
    if (!flushed && !m_WriteFailed) m_Error = std::strerror(errno);
    const bool closed = std::fclose(m_File) == 0;
    if (!closed && !m_WriteFailed && flushed) m_Error = std::strerror(errno);
    // fclose ends the stream even when it fails, so the pointer is dropped either way; the
    // destructor then skips it and a second Close returns true.
    m_File = nullptr;
    if (m_WriteFailed || !flushed || !closed) {
        error = m_Path + ": the trace could not be written completely: " + m_Error;
        return false;
    }
    return true;
}

} // namespace aeroduel
