/*
 * Writes live objects back as JSON text in two passes. The first gives each live object in the
 * dump its path; the second walks the tree again and lets each component's declared fields write
 * themselves through a field visitor, which looks up references in those paths. Paths must be
 * complete before the second pass, since a field may point to an object that comes later in the
 * tree. The finished document is then printed with a layout of its own.
 */
#include "engine/data/Dump.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/AssetRegistry.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// A float as the shortest decimal that reads back as the same float, so
// dumps stay readable ("0.1", not "0.10000000149011612").
Json FloatJson(float f) {
    if (!std::isfinite(f)) return nullptr;
    // The fewest significant digits that round-trip (a float needs at most
    // 9); printf rounds correctly, so this is the closest such decimal.
    char buf[32];
    // 0.1f stops at one digit with "0.1"; the float nearest to one third needs eight,
    // "0.33333334".
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof(buf), "%.*g", digits, static_cast<double>(f));
        if (std::strtof(buf, nullptr) == f) break;
    }
    // Read as a double from the short text, because widening f itself would bring the long digits
    // back.
    return std::strtod(buf, nullptr);
}

// Reads n floats in a row from v, so callers that pass &v.x rely on the members lying next to each
// other in order.
Json Floats(const float* v, size_t n) {
    Json a = Json::array();
    for (size_t i = 0; i < n; ++i) a.push_back(FloatJson(v[i]));
    return a;
}

// The two overloads let Segment walk a list of child transforms as well as a scene's list of root
// objects.
const SceneObject* ObjectOf(const Transform* t) { return t->GetObject(); }
const SceneObject* ObjectOf(const SceneObject* o) { return o; }

// Object paths as the loader resolves them.
using PathMap = std::unordered_map<const SceneObject*, std::string>;

// A path segment: the name, or "Name[N]" for the N-th sibling of that name.
template <class List>
std::string Segment(const SceneObject* o, const List& siblings) {
    // Three live siblings called "Gun" become "Gun", "Gun[1]" and "Gun[2]". Destroyed siblings are
    // not counted: they are not dumped, so counting them would shift the numbers after a reload.
    size_t before = 0;
    for (const auto& s : siblings) {
        const SceneObject* so = ObjectOf(s);
        if (so == o) break;
        if (!so->IsDestroyed() && so->Name() == o->Name()) ++before;
    }
    return before == 0 ? o->Name() : o->Name() + "[" + std::to_string(before) + "]";
}

// The root of an object dump has the path ".", which is not put in front of its children: they are
// "Wing" and "Wing/Gun". In a scene dump the root's name leads, as in "Plane/Wing".
void CollectPaths(const SceneObject* o, const std::string& path, PathMap& out) {
    out.emplace(o, path);
    const auto& children = o->GetTransform()->Children();
    for (Transform* c : children) {
        const SceneObject* child = c->GetObject();
        if (child->IsDestroyed()) continue;
        std::string seg = Segment(child, children);
        CollectPaths(child, path.empty() || path == "." ? seg : path + "/" + seg, out);
    }
}

// Writes declared fields in the file format.
class JsonFieldWriter final : public FieldVisitor {
public:
    // The path map is held by reference and must outlive the writer. Fields arrive as non-const
    // references, but this visitor only reads them.
    explicit JsonFieldWriter(const PathMap& paths) : m_Paths(paths) {}
    Json& Result() { return m_Root; }

    void Value(const char* name, bool& v) override { Put(name, v); }
    void Value(const char* name, int32_t& v) override { Put(name, v); }
    void Value(const char* name, float& v) override {
        // Non-finite values cannot be written in JSON: leave them out so that
        // a reload keeps the field's default (curves use NaN for "automatic").
        if (!std::isfinite(v) && !InArray()) return;
        // Inside an array a non-finite value gets here and is written as null, so that the
        // elements after it keep their index.
        Put(name, FloatJson(v));
    }
    void Value(const char* name, double& v) override {
        if (!std::isfinite(v) && !InArray()) return;
        Put(name, std::isfinite(v) ? Json(v) : Json(nullptr));
    }
    void Value(const char* name, std::string& v) override { Put(name, v); }
    void Value(const char* name, Vector2& v) override { Put(name, Floats(&v.x, 2)); }
    void Value(const char* name, Vector3& v) override { Put(name, Floats(&v.x, 3)); }
    void Value(const char* name, Vector4& v) override { Put(name, Floats(&v.x, 4)); }
    void Value(const char* name, Quaternion& q) override {
        // Copied into an array so that the order x, y, z, w does not depend on the type's layout.
        float v[4] = {q.x, q.y, q.z, q.w};
        Put(name, Floats(v, 4));
    }
    void Value(const char* name, Color& c) override {
        float v[4] = {c.r, c.g, c.b, c.a};
        Put(name, Floats(v, 4));
    }
    void Enum(const char* name, int32_t& v, const EnumInfo* info) override {
        // A value without a known name is written as its number, so it is not lost.
        const char* text = info ? info->NameOf(v) : nullptr;
        Put(name, text ? Json(text) : Json(v));
    }
    void ObjectRef(const char* name, SceneObject*& v) override { Put(name, Reference(v)); }
    void ComponentRef(const char* name, Component*& v, bool (*)(Component*)) override {
        // The reference is written as the owning object; a destroyed component counts as null even
        // when its object is alive.
        Put(name, Reference(v && !v->IsDestroyed() ? v->GetObject() : nullptr));
    }
    void AssetRef(const char* name, AssetPtr& v, bool (*)(const Asset*)) override {
        Put(name, v && !v->AssetPath().empty() ? Json(v->AssetPath()) : Json(nullptr));
    }
    bool BeginRecord(const char* name) override {
        // Put returns the slot inside the parent, and fields go there until EndRecord pops it.
        // Each Begin needs its matching End.
        m_Stack.push_back(&Put(name, Json::object()));
        return true;
    }
    void EndRecord() override { m_Stack.pop_back(); }
    bool BeginArray(const char* name, size_t currentSize, size_t& newSize) override {
        // Hands back the size it was given, so a dump asks for no change of length.
        newSize = currentSize;
        m_Stack.push_back(&Put(name, Json::array()));
        return true;
    }
    // Nothing to do, because Put appends to whichever array is open.
    void Element(size_t) override {}
    void EndArray() override { m_Stack.pop_back(); }

private:
    bool InArray() const { return m_Stack.back()->is_array(); }

    // In an array the name is ignored and the value appended; in an object the value goes under
    // its name, replacing an earlier field of that name. The returned reference is valid only
    // until the same container grows again.
    Json& Put(const char* name, Json value) {
        Json* top = m_Stack.back();
        if (top->is_array()) {
            top->push_back(std::move(value));
            return top->back();
        }
        Json& slot = (*top)[name ? name : ""];
        slot = std::move(value);
        return slot;
    }

    Json Reference(const SceneObject* o) const {
        if (!Alive(o)) return nullptr;
        // The dumped tree comes first, so a template that is itself being dumped refers to its own
        // objects by path, not by asset path.
        auto it = m_Paths.find(o);
        if (it != m_Paths.end()) return Json{{"ref", it->second}};
        std::string t = AssetRegistry::TemplatePathOf(o);
        if (!t.empty()) return Json{{"template", t}};
        return nullptr;
    }

    const PathMap& m_Paths;
    Json m_Root = Json::object();
    // The containers now open, innermost last, starting with the root object. Only the innermost
    // one grows, so the pointers stay good: a parent, whose growth could move its children, gets
    // new entries only after the child has been popped.
    std::vector<Json*> m_Stack{&m_Root};
};

bool IsZero(const Vector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// Writes one live object and, by recursion, its live children. Apart from the name, values that
// equal the default are left out to keep dumps short.
Json DumpTree(const SceneObject* o, const PathMap& paths) {
    Json j = Json::object();
    j["name"] = o->Name();
    if (o->Tag() != "Untagged") j["tag"] = o->Tag();
    if (o->Layer() != 0) j["layer"] = o->Layer();
    if (!o->ActiveSelf()) j["active"] = false;
    const Transform* t = o->GetTransform();
    Vector3 p = t->LocalPosition(), s = t->LocalScale();
    Quaternion q = t->LocalRotation();
    if (!IsZero(p)) j["position"] = Floats(&p.x, 3);
    // The test is exact: (0, 0, 0, -1) is the same rotation as the identity but is still written.
    if (!(q.x == 0.0f && q.y == 0.0f && q.z == 0.0f && q.w == 1.0f)) {
        float v[4] = {q.x, q.y, q.z, q.w};
        j["rotation"] = Floats(v, 4);
    }
    if (!(s.x == 1.0f && s.y == 1.0f && s.z == 1.0f)) j["scale"] = Floats(&s.x, 3);

    Json comps = Json::array();
    for (const auto& c : o->Components()) {
        if (c->IsDestroyed()) continue;
        // Each component gets a fresh writer, so fields of the same name on two components cannot
        // collide.
        JsonFieldWriter w(paths);
        c->Fields(w);
        Json entry = Json::object();
        entry["type"] = c->TypeName();
        if (!c->Enabled()) entry["enabled"] = false;
        // The JSON type keeps insertion order, so "type" and "enabled" come before the fields. A
        // component must not declare fields with these two names, as they would overwrite the
        // entries.
        for (auto it = w.Result().begin(); it != w.Result().end(); ++it) entry[it.key()] = *it;
        comps.push_back(std::move(entry));
    }
    if (!comps.empty()) j["components"] = std::move(comps);

    Json children = Json::array();
    for (Transform* c : t->Children())
        if (!c->GetObject()->IsDestroyed()) children.push_back(DumpTree(c->GetObject(), paths));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

// Pretty print with arrays of plain values on one line ("[1.0, 2.0, 3.0]").
void Print(const Json& j, int indent, std::string& out) {
    auto pad = [&](int n) { out.append(static_cast<size_t>(n) * 2, ' '); };
    if (j.is_object()) {
        if (j.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        size_t n = 0;
        for (auto it = j.begin(); it != j.end(); ++it) {
            pad(indent + 1);
            // The key goes through dump() to be quoted and escaped.
            out += Json(it.key()).dump() + ": ";
            Print(*it, indent + 1, out);
            out += ++n < j.size() ? ",\n" : "\n";
        }
        pad(indent);
        out += "}";
    } else if (j.is_array()) {
        // An array is flat when it holds no object or array; an empty one counts as flat and
        // prints as "[]". One nested element puts every element on its own line.
        bool flat = true;
        for (const Json& e : j) flat = flat && !e.is_structured();
        if (flat) {
            out += "[";
            // Text that is not valid UTF-8 gets replacement characters here; the default handler
            // would throw.
            for (size_t i = 0; i < j.size(); ++i)
                out += (i ? ", " : "") + j[i].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            out += "]";
            return;
        }
        out += "[\n";
        for (size_t i = 0; i < j.size(); ++i) {
            pad(indent + 1);
            Print(j[i], indent + 1, out);
            out += i + 1 < j.size() ? ",\n" : "\n";
        }
        pad(indent);
        out += "]";
    } else {
        out += j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}

std::string Pretty(const Json& doc) {
    std::string out;
    Print(doc, 0, out);
    out += "\n";
    return out;
}

} // namespace

std::string DumpObject(const SceneObject* root) {
    if (!Alive(root)) return "{\"object\": null}";
    PathMap paths;
    // A field that refers to the root itself is therefore written as {"ref": "."}.
    CollectPaths(root, ".", paths);
    Json doc = Json::object();
    doc["object"] = DumpTree(root, paths);
    return Pretty(doc);
}

std::string DumpScene(const Scene& scene) {
    PathMap paths;
    // All roots are named before any is written, so objects under one root can refer to objects
    // under another.
    for (const SceneObject* r : scene.RootObjects())
        if (!r->IsDestroyed()) CollectPaths(r, Segment(r, scene.RootObjects()), paths);
    Json objects = Json::array();
    for (const SceneObject* r : scene.RootObjects())
        if (!r->IsDestroyed()) objects.push_back(DumpTree(r, paths));
    Json doc = Json::object();
    doc["objects"] = std::move(objects);
    return Pretty(doc);
}

} // namespace engine
