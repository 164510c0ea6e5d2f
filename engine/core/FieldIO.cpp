/*
 * Converts between live fields and FieldNode trees in both directions through one visitor
 * interface. FieldWriter appends a node for each visited field; FieldReader looks the field up in
 * an existing tree and assigns it only when the value has a usable form. Both keep a stack whose
 * back is the open record or array, so a Begin call that returns true needs its matching End call.
 * Reading errors are counted and logged with a path, and do not stop the remaining fields.
 * ReferenceMap redirects object and component pointers inside a tree.
 */
#include "engine/core/FieldIO.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"

namespace engine {

// ---------------------------------------------------------------- writer

void FieldWriter::Put(const char* name, FieldNode n) {
    // The back of the stack is the container now open. Array items have no name, so the name is
    // dropped there. Record members are appended without looking for an equal name, so visiting
    // one name twice gives two members, of which FieldReader would use the first.
    FieldNode* top = m_Stack.back();
    if (top->kind == FieldNode::Kind::Array) top->items.push_back(std::move(n));
    else top->members.emplace_back(name ? name : "", std::move(n));
}

namespace {
// Reads n consecutive floats starting at v. Widening a float to double is exact, so a finite value
// comes back unchanged when the node is read.
FieldNode NumberArray(const float* v, size_t n) {
    FieldNode a = FieldNode::Array();
    for (size_t i = 0; i < n; ++i) a.items.push_back(FieldNode::Number(v[i]));
    return a;
}
} // namespace

void FieldWriter::Value(const char* name, bool& v) { Put(name, FieldNode::Bool(v)); }
void FieldWriter::Value(const char* name, int32_t& v) { Put(name, FieldNode::Number(v)); }
void FieldWriter::Value(const char* name, float& v) { Put(name, FieldNode::Number(v)); }
void FieldWriter::Value(const char* name, double& v) { Put(name, FieldNode::Number(v)); }
void FieldWriter::Value(const char* name, std::string& v) { Put(name, FieldNode::String(v)); }
// The address of x is taken as the start of a run of floats, so the vector types must keep their
// components adjacent and in x, y, z, w order.
void FieldWriter::Value(const char* name, Vector2& v) { Put(name, NumberArray(&v.x, 2)); }
void FieldWriter::Value(const char* name, Vector3& v) { Put(name, NumberArray(&v.x, 3)); }
void FieldWriter::Value(const char* name, Vector4& v) { Put(name, NumberArray(&v.x, 4)); }
void FieldWriter::Value(const char* name, Quaternion& q) {
    // Copied by name, so the written order is x, y, z, w however Quaternion lays out its members.
    // FieldReader expects the same order.
    float v[4] = {q.x, q.y, q.z, q.w};
    Put(name, NumberArray(v, 4));
}
void FieldWriter::Value(const char* name, Color& c) {
    float v[4] = {c.r, c.g, c.b, c.a};
    Put(name, NumberArray(v, 4));
}
void FieldWriter::Enum(const char* name, int32_t& v, const EnumInfo* info) {
    // Without info, or for a value it does not list, the plain number is written so the value is
    // not lost.
    const char* text = info ? info->NameOf(v) : nullptr;
    Put(name, text ? FieldNode::String(text) : FieldNode::Number(v));
}
// Object and component nodes hold the raw pointer, not a path, so such a tree must not outlive the
// objects it refers to.
void FieldWriter::ObjectRef(const char* name, SceneObject*& v) { Put(name, FieldNode::Object(v)); }
void FieldWriter::ComponentRef(const char* name, Component*& v, bool (*)(Component*)) {
    Put(name, FieldNode::ComponentRef(v));
}
void FieldWriter::AssetRef(const char* name, AssetPtr& v, bool (*)(const Asset*)) { Put(name, FieldNode::Asset(v)); }

bool FieldWriter::BeginRecord(const char* name) {
    Put(name, FieldNode::Record());
    FieldNode* top = m_Stack.back();
    // Put moved the node into its parent, so the address is taken there. It stays valid while the
    // child is open: Put appends only to the back of the stack, so the parent's vector cannot grow
    // until the child is popped.
    m_Stack.push_back(top->kind == FieldNode::Kind::Array ? &top->items.back() : &top->members.back().second);
    return true;
}
void FieldWriter::EndRecord() { m_Stack.pop_back(); }

bool FieldWriter::BeginArray(const char* name, size_t currentSize, size_t& newSize) {
    // Writing must not resize the caller's container, so its own size is handed back.
    newSize = currentSize;
    Put(name, FieldNode::Array());
    FieldNode* top = m_Stack.back();
    FieldNode* arr = top->kind == FieldNode::Kind::Array ? &top->items.back() : &top->members.back().second;
    arr->items.reserve(currentSize);
    m_Stack.push_back(arr);
    return true;
}
// There is nothing to seek: Put appends, so elements land in the order they are visited.
void FieldWriter::Element(size_t) {}
void FieldWriter::EndArray() { m_Stack.pop_back(); }

FieldNode WriteFields(Component& c) {
    FieldWriter w;
    c.Fields(w);
    // Result returns a reference, so without the move the whole tree would be copied out of the
    // local writer.
    return std::move(w.Result());
}

// ---------------------------------------------------------------- reader

FieldReader::FieldReader(const FieldNode& root, std::string context, std::string basePath, FieldResolver* resolver,
                         bool reportUnknown)
    : m_Context(std::move(context)), m_Resolver(resolver), m_ReportUnknown(reportUnknown) {
    Frame f;
    // Only a pointer is kept, so the tree must outlive the reader. Each member starts as unused,
    // and Take marks those that a field asks for.
    f.node = &root;
    f.path = std::move(basePath);
    f.used.assign(root.members.size(), false);
    m_Stack.push_back(std::move(f));
}

void FieldReader::Fail(const std::string& path, const std::string& what) {
    ++m_Errors;
    if (m_Context.empty()) Log::Error("{0}: {1}", path, what);
    else Log::Error("{0}: {1}: {2}", m_Context, path, what);
}

// Finds the node for a field in the open container, and fills path for messages even if nothing is
// found. Null means the field is absent, which callers accept silently, keeping the old value. In
// a record at "components[2]", "speed" gives "components[2].speed"; in an array at "keys", element
// 3 gives "keys[3]".
const FieldNode* FieldReader::Take(const char* name, std::string& path) {
    Frame& top = m_Stack.back();
    if (top.isArray) {
        path = top.path + "[" + std::to_string(top.element) + "]";
        return top.element < top.node->items.size() ? &top.node->items[top.element] : nullptr;
    }
    std::string n = name ? name : "";
    path = top.path.empty() ? n : top.path + "." + n;
    const auto& members = top.node->members;
    for (size_t i = 0; i < members.size(); ++i) {
        // The first match wins. A later member of the same name stays unmarked, so ReportUnknown
        // logs it as unknown.
        if (members[i].first == n) {
            top.used[i] = true;
            return &members[i].second;
        }
    }
    return nullptr;
}

namespace {
// A file's number that a float cannot hold (1e39 and up) would turn into an
// infinity; the conversion itself is undefined. Non-finite numbers only come
// from template copies (automatic curve tangents are NaN) and pass as they are.
bool FitsFloat(double d) { return !std::isfinite(d) || std::fabs(d) <= static_cast<double>(FLT_MAX); }
const char* const TOO_LARGE = "number too large (a float holds at most 3.4e38)";
} // namespace

// Checks the kind, the count and every item before the first write, so out is untouched on
// failure. It logs nothing, which lets a caller try four numbers and then three. NumbersFit must
// run first, because the cast here does not check the range.
bool FieldReader::Numbers(const FieldNode* n, float* out, size_t count) {
    if (n->kind != FieldNode::Kind::Array || n->items.size() != count) return false;
    for (size_t i = 0; i < count; ++i)
        if (n->items[i].kind != FieldNode::Kind::Number) return false;
    for (size_t i = 0; i < count; ++i) out[i] = static_cast<float>(n->items[i].number);
    return true;
}

bool FieldReader::NumbersFit(const FieldNode* n, const std::string& path) {
    // A value that is not an array passes here, since the caller reports the wrong kind with its
    // own message.
    if (n->kind != FieldNode::Kind::Array) return true;
    for (size_t i = 0; i < n->items.size(); ++i) {
        const FieldNode& item = n->items[i];
        if (item.kind == FieldNode::Kind::Number && !FitsFloat(item.number)) {
            Fail(path + "[" + std::to_string(i) + "]", TOO_LARGE);
            return false;
        }
    }
    return true;
}

void FieldReader::Value(const char* name, bool& v) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return;
    if (n->kind == FieldNode::Kind::Bool) v = n->boolean;
    else Fail(path, "expected boolean");
}

void FieldReader::Value(const char* name, int32_t& v) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return;
    if (n->kind != FieldNode::Kind::Number) return Fail(path, "expected integer");
    double d = n->number;
    // Comparing with floor rejects fractions and NaN, and the bounds reject infinities. 4294967295
    // passes and goes through uint32_t to become -1; casting it straight to int32_t would be out
    // of range.
    if (d != std::floor(d) || d < -2147483648.0 || d > 4294967295.0) return Fail(path, "expected integer");
    // Masks are written as unsigned 32-bit values too.
    v = d > 2147483647.0 ? static_cast<int32_t>(static_cast<uint32_t>(d)) : static_cast<int32_t>(d);
}

void FieldReader::Value(const char* name, float& v) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return;
    if (n->kind != FieldNode::Kind::Number) return Fail(path, "expected number");
    if (!FitsFloat(n->number)) return Fail(path, TOO_LARGE);
    v = static_cast<float>(n->number);
}

void FieldReader::Value(const char* name, double& v) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return;
    if (n->kind == FieldNode::Kind::Number) v = n->number;
    else Fail(path, "expected number");
}

void FieldReader::Value(const char* name, std::string& v) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return;
    if (n->kind == FieldNode::Kind::String) v = n->text;
    else Fail(path, "expected string");
}

void FieldReader::Value(const char* name, Vector2& v) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return;
    if (!NumbersFit(n, path)) return;
    float f[2];
    if (Numbers(n, f, 2)) v = {f[0], f[1]};
    else Fail(path, "expected array of 2 numbers");
}

void FieldReader::Value(const char* name, Vector3& v) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return;
    if (!NumbersFit(n, path)) return;
    float f[3];
    if (Numbers(n, f, 3)) v = {f[0], f[1], f[2]};
    else Fail(path, "expected array of 3 numbers");
}

void FieldReader::Value(const char* name, Vector4& v) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return;
    if (!NumbersFit(n, path)) return;
    float f[4];
    if (Numbers(n, f, 4)) v = {f[0], f[1], f[2], f[3]};
    else Fail(path, "expected array of 4 numbers");
}

void FieldReader::Value(const char* name, Quaternion& q) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return;
    if (!NumbersFit(n, path)) return;
    float f[4];
    if (Numbers(n, f, 4)) {
        // The array is in x, y, z, w order, but this constructor takes w first.
        Quaternion r(f[3], f[0], f[1], f[2]);
        float len = glm::length(r);
        // Dividing needs a usable length: a tiny one would magnify noise, and NaN or an overflow
        // to infinity fails isfinite. [0, 0, 0, 2] has length 2 and is stored as [0, 0, 0, 1].
        if (len < 1e-6f || !std::isfinite(len)) return Fail(path, "expected a non-zero rotation");
        q = r / len;
    } else if (Numbers(n, f, 3)) {
        q = Euler(Vector3(f[0], f[1], f[2])); // Euler angles in degrees
    } else {
        Fail(path, "expected rotation as [x, y, z, w] or Euler angles [x, y, z]");
    }
}

void FieldReader::Value(const char* name, Color& c) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return;
    if (!NumbersFit(n, path)) return;
    float f[4];
    if (Numbers(n, f, 4)) {
        c = {f[0], f[1], f[2], f[3]};
    } else if (Numbers(n, f, 3)) {
        // Three numbers carry no alpha, so the colour is opaque.
        c = {f[0], f[1], f[2], 1.0f};
    } else if (n->kind == FieldNode::Kind::String && n->text.size() >= 7 && n->text[0] == '#' &&
               (n->text.size() == 7 || n->text.size() == 9)) {
        char* end = nullptr;
        unsigned long hex = std::strtoul(n->text.c_str() + 1, &end, 16);
        // strtoul stops at the first character that is not a hex digit, so text left over means a
        // bad colour: "#12345G" stops at G and fails.
        if (*end != '\0') return Fail(path, "expected colour");
        // Six digits lack alpha, so they move up one byte and get 0xFF. "#FF8000" becomes
        // 0xFF8000FF: red 1, green 128/255 (about 0.5), blue 0, alpha 1.
        if (n->text.size() == 7) hex = (hex << 8) | 0xFF;
        c = {((hex >> 24) & 0xFF) / 255.0f, ((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f,
             (hex & 0xFF) / 255.0f};
    } else {
        Fail(path, "expected colour as [r, g, b, a] or \"#RRGGBBAA\"");
    }
}

void FieldReader::Enum(const char* name, int32_t& v, const EnumInfo* info) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return;
    if (n->kind == FieldNode::Kind::Number && n->number == std::floor(n->number)) {
        // Out of range, the cast to the enumeration would be undefined.
        const double d = n->number;
        // The range tests come first, so NameOf gets only numbers that fit the cast. Without info,
        // any 32-bit whole number is accepted; with it, only listed values are.
        if (d < -2147483648.0 || d > 2147483647.0 || (info && !info->NameOf(static_cast<int32_t>(d)))) {
            // Collects the valid choices for the message, such as "7 is not a value of the
            // enumeration (Off = 0, On = 1)".
            std::string names;
            if (info)
                for (const auto& e : info->values)
                    names += (names.empty() ? "" : ", ") + e.first + " = " + std::to_string(e.second);
            // A stream prints 7.0 as "7", where std::to_string would give "7.000000".
            std::ostringstream number;
            number << d;
            return Fail(path, number.str() + " is not a value of the enumeration" +
                                  (names.empty() ? std::string(" (a 32-bit integer)") : " (" + names + ")"));
        }
        v = static_cast<int32_t>(d);
    } else if (n->kind == FieldNode::Kind::String && info) {
        int32_t out;
        if (info->ValueOf(n->text, out)) v = out;
        else Fail(path, "unknown value \"" + n->text + "\"");
    } else {
        Fail(path, info ? "expected enumeration name or whole number" : "expected integer");
    }
}

void FieldReader::ObjectRef(const char* name, SceneObject*& v) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return;
    switch (n->kind) {
        case FieldNode::Kind::Null: v = nullptr; return;
        case FieldNode::Kind::ObjectPtr: v = n->object; return;
        // A component stands for the object it belongs to.
        case FieldNode::Kind::ComponentPtr: v = n->component ? n->component->GetObject() : nullptr; return;
        case FieldNode::Kind::String:
        case FieldNode::Kind::Record: {
            std::string error;
            SceneObject* o = nullptr;
            // Without a resolver, error stays empty and the general message is logged. The result
            // goes through o, so v changes only on success.
            if (m_Resolver && m_Resolver->ResolveObject(*n, o, error)) v = o;
            else Fail(path, error.empty() ? "expected object reference" : error);
            return;
        }
        default: Fail(path, "expected object reference");
    }
}

void FieldReader::ComponentRef(const char* name, Component*& v, bool (*accepts)(Component*)) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return;
    SceneObject* o = nullptr;
    // A component is checked and stored directly. An object, whether held as a pointer or resolved
    // from text or a record, goes on to the search below.
    switch (n->kind) {
        case FieldNode::Kind::Null: v = nullptr; return;
        case FieldNode::Kind::ComponentPtr:
            // A null reference is accepted without calling the filter.
            if (!n->component || accepts(n->component)) v = n->component;
            else Fail(path, "component reference of the wrong type");
            return;
        case FieldNode::Kind::ObjectPtr: o = n->object; break;
        case FieldNode::Kind::String:
        case FieldNode::Kind::Record: {
            std::string error;
            if (!m_Resolver || !m_Resolver->ResolveObject(*n, o, error))
                return Fail(path, error.empty() ? "expected component reference" : error);
            break;
        }
        default: return Fail(path, "expected component reference");
    }
    // A null object clears the field and is not an error, unlike an object that lacks a matching
    // component.
    if (!o) {
        v = nullptr;
        return;
    }
    // If several components match, the first in the object's order is taken, so a reference given
    // by object cannot select a later one.
    for (const auto& c : o->Components())
        if (accepts(c.get())) {
            v = c.get();
            return;
        }
    Fail(path, "object \"" + o->Name() + "\" has no component of the field's type");
}

void FieldReader::AssetRef(const char* name, AssetPtr& v, bool (*accepts)(const Asset*)) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return;
    if (n->kind == FieldNode::Kind::Null) {
        v = nullptr;
    } else if (n->kind == FieldNode::Kind::AssetPtr) {
        if (!n->asset || accepts(n->asset.get())) v = n->asset;
        else Fail(path, "asset of the wrong type");
    } else if (n->kind == FieldNode::Kind::String || n->kind == FieldNode::Kind::Record) {
        std::string error;
        AssetPtr a;
        // The filter is passed to the resolver and its result is not checked again here, unlike an
        // asset already held by the node.
        if (m_Resolver && m_Resolver->ResolveAsset(*n, accepts, a, error)) v = a;
        else Fail(path, error.empty() ? "expected asset path" : error);
    } else {
        Fail(path, "expected asset path");
    }
}

bool FieldReader::BeginRecord(const char* name) {
    std::string path;
    const FieldNode* n = Take(name, path);
    // False means that no frame was pushed, so EndRecord must not follow; it would close the
    // enclosing record instead.
    if (!n) return false;
    if (n->kind != FieldNode::Kind::Record) {
        Fail(path, "expected object");
        return false;
    }
    Frame f;
    f.node = n;
    f.path = path;
    f.used.assign(n->members.size(), false);
    m_Stack.push_back(std::move(f));
    return true;
}

void FieldReader::ReportUnknown(Frame& f) {
    // Array items have no names to check. In a record only direct members are examined, because a
    // nested record reports its own when it ends.
    if (!m_ReportUnknown || f.isArray) return;
    for (size_t i = 0; i < f.used.size(); ++i)
        if (!f.used[i]) {
            const std::string& n = f.node->members[i].first;
            Fail(f.path.empty() ? n : f.path + "." + n, "unknown field");
        }
}

void FieldReader::EndRecord() {
    ReportUnknown(m_Stack.back());
    m_Stack.pop_back();
}

bool FieldReader::BeginArray(const char* name, size_t, size_t& newSize) {
    std::string path;
    const FieldNode* n = Take(name, path);
    if (!n) return false;
    if (n->kind != FieldNode::Kind::Array) {
        Fail(path, "expected array");
        return false;
    }
    // Set only on success, so a caller that gets false must not rely on newSize.
    newSize = n->items.size();
    Frame f;
    f.node = n;
    f.path = path;
    f.isArray = true;
    m_Stack.push_back(std::move(f));
    return true;
}

// Take reads the item at this index, so it must be set before each item is visited; otherwise the
// same item would be read again.
void FieldReader::Element(size_t index) { m_Stack.back().element = index; }
void FieldReader::EndArray() { m_Stack.pop_back(); }

void FieldReader::Finish() {
    // The constructor pushes the root frame and no EndRecord closes it, so its leftovers are
    // reported here. Call this once, after all fields are visited: earlier, fields still to come
    // would be logged as unknown, and a second call would count the errors twice.
    if (!m_Stack.empty()) ReportUnknown(m_Stack.front());
}

// ---------------------------------------------------------------- remap

void ReferenceMap::Apply(FieldNode& n) const {
    switch (n.kind) {
        case FieldNode::Kind::ObjectPtr: {
            auto it = objects.find(n.object);
            // A pointer that is not in the map is kept, so references to things outside the copied
            // tree still lead to the same target.
            if (it != objects.end()) n.object = it->second;
            break;
        }
        case FieldNode::Kind::ComponentPtr: {
            auto it = components.find(n.component);
            if (it != components.end()) n.component = it->second;
            break;
        }
        case FieldNode::Kind::Array:
            // References can sit at any depth, so arrays and records are walked recursively.
            for (auto& i : n.items) Apply(i);
            break;
        case FieldNode::Kind::Record:
            for (auto& m : n.members) Apply(m.second);
            break;
        default: break;
    }
}

} // namespace engine
