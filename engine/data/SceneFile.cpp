#include "engine/data/SceneFile.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/AssetRegistry.h"

namespace engine {

using Json = nlohmann::ordered_json;

namespace {

// ------------------------------------------------------------ text and parsing

std::string ResolveFileArg(const std::string& file) {
    if (file.rfind("Assets/", 0) == 0) {
        std::string f = AssetRegistry::FileOf(file);
        // FileOf appends ".json"; accept asset paths written with it too.
        if (file.size() > 5 && file.compare(file.size() - 5, 5, ".json") == 0) f.resize(f.size() - 5);
        return f;
    }
    return file;
}

bool ReadText(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

// Deeper files are refused: loading and merging walk the tree recursively.
constexpr int MAX_DEPTH = 128;
struct TooDeep {};

bool Parse(const std::string& text, const std::string& display, Json& out, std::string& error) {
    try {
        out = Json::parse(text, [](int depth, Json::parse_event_t, Json&) {
            if (depth > MAX_DEPTH) throw TooDeep{};
            return true;
        });
        return true;
    } catch (const TooDeep&) {
        error = display + ": invalid JSON: nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        size_t at = what.find("parse error at ");
        if (at != std::string::npos) {
            what = what.substr(at + 15);
        } else if (size_t b = what.find("] "); b != std::string::npos) {
            what = what.substr(b + 2);
        }
        for (char& c : what)
            if (c == '\n' || c == '\r') c = ' ';
        error = display + ": invalid JSON at " + what;
    } catch (const std::exception& e) {
        error = display + ": invalid JSON: " + e.what();
    }
    return false;
}

// Reads and parses a template file and returns its "object".
bool ReadTemplateJson(const std::string& file, const std::string& display, Json& object, std::string& error) {
    std::string text;
    if (!ReadText(file, text)) {
        error = display + ": cannot open file";
        return false;
    }
    Json doc;
    if (!Parse(text, display, doc, error)) return false;
    if (!doc.is_object()) {
        error = display + ": the root must be a JSON object";
        return false;
    }
    auto it = doc.find("object");
    if (it == doc.end() || !it->is_object()) {
        error = display + ": expected \"object\": { ... } (a template)";
        return false;
    }
    object = std::move(*it);
    return true;
}

FieldNode JsonToNode(const Json& j) {
    switch (j.type()) {
        case Json::value_t::boolean: return FieldNode::Bool(j.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return FieldNode::Number(j.get<double>());
        case Json::value_t::string: return FieldNode::String(j.get<std::string>());
        case Json::value_t::array: {
            FieldNode a = FieldNode::Array();
            a.items.reserve(j.size());
            for (const Json& e : j) a.items.push_back(JsonToNode(e));
            return a;
        }
        case Json::value_t::object: {
            FieldNode r = FieldNode::Record();
            for (auto it = j.begin(); it != j.end(); ++it) r.members.emplace_back(it.key(), JsonToNode(*it));
            return r;
        }
        default: return {};
    }
}

// ------------------------------------------------------------ inheritance

bool IsReference(const Json& j) {
    return j.is_object() && (j.contains("ref") || j.contains("template") || j.contains("asset"));
}

// Records merge member by member; everything else (arrays, references) is replaced.
void MergeRecord(Json& base, const Json& over) {
    if (!base.is_object() || !over.is_object() || IsReference(base) || IsReference(over)) {
        base = over;
        return;
    }
    for (auto it = over.begin(); it != over.end(); ++it) {
        auto b = base.find(it.key());
        if (b != base.end() && b->is_object() && it->is_object()) MergeRecord(*b, *it);
        else base[it.key()] = *it;
    }
}

// Index of the n-th of the first `count` elements of `list` whose `key`
// equals `value`, or -1.
int NthWith(const Json& list, size_t count, const char* key, const Json& value, int n) {
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        const Json& e = list[i];
        if (e.is_object() && e.contains(key) && e[key] == value && n-- == 0) return static_cast<int>(i);
    }
    return -1;
}

void MergeObject(Json& base, const Json& over);

// Entries of `over` that match one of `base` (same `key`, same index among
// entries with that key) are merged with `merge`; the rest are appended.
void MergeList(Json& base, const Json& over, const char* key, const std::function<void(Json&, const Json&)>& merge) {
    if (!base.is_array() || !over.is_array()) {
        base = over;
        return;
    }
    std::vector<Json> seen;
    const size_t baseCount = base.size();
    for (const Json& e : over) {
        if (!e.is_object() || !e.contains(key) || e.contains("base")) {
            base.push_back(e);
            continue;
        }
        const Json& value = e[key];
        int n = 0;
        for (const Json& s : seen) n += s == value ? 1 : 0;
        seen.push_back(value);
        int index = NthWith(base, baseCount, key, value, n);
        if (index >= 0) merge(base[index], e);
        else base.push_back(e);
    }
}

void MergeObject(Json& base, const Json& over) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        const std::string& key = it.key();
        if (key == "base") continue;
        auto b = base.find(key);
        if (b == base.end()) {
            base[key] = *it;
        } else if (key == "components") {
            MergeList(*b, *it, "type", [](Json& x, const Json& y) { MergeRecord(x, y); });
        } else if (key == "children") {
            MergeList(*b, *it, "name", [](Json& x, const Json& y) { MergeObject(x, y); });
        } else {
            *b = *it;
        }
    }
}

// Replaces `object` by its base (recursively expanded) with `object` merged
// in. `chain` holds the files being expanded, for cycle detection.
bool ExpandBase(Json& object, const std::string& display, std::vector<std::string>& chain, std::string& error) {
    auto it = object.find("base");
    if (it == object.end()) return true;
    if (!it->is_string()) {
        error = display + ": object.base: expected string (a template's asset path)";
        return false;
    }
    std::string basePath = it->get<std::string>();
    std::string baseFile = AssetRegistry::FileOf(basePath);
    std::string baseDisplay = AssetRegistry::DisplayName(baseFile);
    for (const std::string& c : chain) {
        if (c != baseDisplay) continue;
        std::string cycle;
        for (const std::string& d : chain) cycle += d + " -> ";
        error = display + ": object.base: base templates form a cycle: " + cycle + baseDisplay;
        return false;
    }
    Json base;
    std::string inner;
    if (!ReadTemplateJson(baseFile, baseDisplay, base, inner)) {
        error = display + ": object.base: cannot load base template \"" + basePath + "\": " + inner;
        return false;
    }
    chain.push_back(baseDisplay);
    bool ok = ExpandBase(base, baseDisplay, chain, error);
    chain.pop_back();
    if (!ok) return false;
    MergeObject(base, object);
    base.erase("base");
    object = std::move(base);
    return true;
}

// ------------------------------------------------------------ the loader

// Properties every object has, read through the field reader so that their
// errors look like any other field's.
struct ObjectProps {
    std::string name = "Object";
    std::string tag = "Untagged";
    int32_t layer = 0;
    bool active = true;
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
    void Fields(FieldVisitor& v) {
        Field(v, "name", name);
        Field(v, "tag", tag);
        Field(v, "layer", layer);
        Field(v, "active", active);
        Field(v, "position", position);
        Field(v, "rotation", rotation);
        Field(v, "scale", scale);
    }
};

const char* const REF_FORMS = "expected {\"ref\": path} or {\"template\": asset path}";

class Loader final : public FieldResolver {
public:
    Loader(std::string context, Scene& scene, bool isTemplate)
        : m_Context(std::move(context)), m_Scene(scene), m_IsTemplate(isTemplate) {}

    bool LoadScene(const Json& objects) {
        for (size_t i = 0; i < objects.size(); ++i)
            if (SceneObject* o = CreateTree(objects[i], nullptr, "objects[" + std::to_string(i) + "]"))
                m_Roots.push_back(o);
        Finish();
        return true;
    }

    SceneObject* LoadTemplate(const Json& object, const std::function<void(SceneObject*)>& onRoot) {
        SceneObject* root = CreateTree(object, nullptr, "object");
        if (!root) return nullptr;
        m_Roots.push_back(root);
        if (onRoot) onRoot(root);
        Finish();
        return root;
    }

    bool ResolveObject(const FieldNode& node, SceneObject*& out, std::string& error) override {
        if (node.kind != FieldNode::Kind::Record) {
            error = REF_FORMS;
            return false;
        }
        if (const FieldNode* ref = node.Find("ref")) {
            if (ref->kind == FieldNode::Kind::Null) {
                out = nullptr;
                return true;
            }
            if (ref->kind != FieldNode::Kind::String) {
                error = "\"ref\" must be a path string";
                return false;
            }
            out = FindByPath(ref->text);
            if (!out) error = "no object at path \"" + ref->text + "\"";
            return out != nullptr;
        }
        if (const FieldNode* t = node.Find("template")) {
            if (t->kind != FieldNode::Kind::String) {
                error = "\"template\" must be an asset path string";
                return false;
            }
            out = AssetRegistry::GetTemplate(t->text, error);
            return out != nullptr;
        }
        error = REF_FORMS;
        return false;
    }

    bool ResolveAsset(const FieldNode& node, bool (*accepts)(const Asset*), AssetPtr& out,
                      std::string& error) override {
        const FieldNode* path = &node;
        if (node.kind == FieldNode::Kind::Record) {
            path = node.Find("asset");
            if (path && path->kind == FieldNode::Kind::Null) {
                out = nullptr;
                return true;
            }
        }
        if (!path || path->kind != FieldNode::Kind::String) {
            error = "expected asset path or {\"asset\": path}";
            return false;
        }
        AssetPtr a = AssetRegistry::Find(path->text);
        if (!a) {
            error = "unknown asset \"" + path->text + "\"";
            return false;
        }
        if (accepts && !accepts(a.get())) {
            error = "asset \"" + path->text + "\" is not of the field's type";
            return false;
        }
        out = std::move(a);
        return true;
    }

private:
    struct PendingObject {
        SceneObject* object;
        const Json* json;
        std::string path;
    };
    struct PendingComponent {
        Component* component;
        FieldNode fields;
        std::string path;
    };

    void Error(const std::string& path, const std::string& what) {
        Log::Error(m_Context + ": " + path + ": " + what);
    }

    SceneObject* CreateTree(const Json& j, SceneObject* parent, const std::string& path) {
        if (!j.is_object()) {
            Error(path, "expected object");
            return nullptr;
        }
        FieldNode props = FieldNode::Record();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "components" || key == "children") continue;
            if (key == "base") {
                Error(path + ".base", "a base template is only allowed on a template's root object");
                continue;
            }
            props.members.emplace_back(key, JsonToNode(*it));
        }
        ObjectProps p;
        FieldReader reader(props, m_Context, path);
        p.Fields(reader);
        reader.Finish();

        SceneObject* o = m_Scene.CreateObjectDeferred(p.name, parent);
        o->SetTag(p.tag);
        if (p.layer >= 0 && p.layer <= 31) o->SetLayer(p.layer);
        else Error(path + ".layer", "layer must be between 0 and 31");
        Transform* t = o->GetTransform();
        t->SetLocalPosition(p.position);
        t->SetLocalRotation(p.rotation);
        t->SetLocalScale(p.scale);
        if (!p.active) o->SetActive(false);
        m_Objects.push_back({o, &j, path});

        auto children = j.find("children");
        if (children != j.end()) {
            if (!children->is_array()) {
                Error(path + ".children", "expected array");
            } else {
                for (size_t i = 0; i < children->size(); ++i)
                    CreateTree((*children)[i], o, path + ".children[" + std::to_string(i) + "]");
            }
        }
        return o;
    }

    void CreateComponents(const PendingObject& po) {
        auto list = po.json->find("components");
        if (list == po.json->end()) return;
        if (!list->is_array()) return Error(po.path + ".components", "expected array");
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& c = (*list)[i];
            std::string path = po.path + ".components[" + std::to_string(i) + "]";
            if (!c.is_object()) {
                Error(path, "expected object");
                continue;
            }
            auto type = c.find("type");
            if (type == c.end() || !type->is_string()) {
                Error(path + ".type", type == c.end() ? "missing component type" : "expected string");
                continue;
            }
            std::string name = type->get<std::string>();
            std::unique_ptr<Component> comp = TypeRegistry::Find(name) ? TypeRegistry::Create(name) : nullptr;
            if (!comp) {
                Error(path, "unknown component type \"" + name + "\"");
                continue;
            }
            FieldNode fields = FieldNode::Record();
            bool enabled = true;
            for (auto it = c.begin(); it != c.end(); ++it) {
                if (it.key() == "type") continue;
                if (it.key() == "enabled") {
                    if (it->is_boolean()) enabled = it->get<bool>();
                    else Error(path + ".enabled", "expected boolean");
                    continue;
                }
                fields.members.emplace_back(it.key(), JsonToNode(*it));
            }
            Component* added = po.object->AddComponent(std::move(comp));
            if (!added) continue;
            if (!enabled) added->SetEnabled(false);
            m_Components.push_back({added, std::move(fields), path});
        }
    }

    void Finish() {
        for (const PendingObject& po : m_Objects) CreateComponents(po);
        for (PendingComponent& pc : m_Components) {
            FieldReader reader(pc.fields, m_Context, pc.path, this);
            pc.component->Fields(reader);
            reader.Finish();
        }
        for (SceneObject* r : m_Roots) m_Scene.FinishConstruction(r);
    }

    // A child by name; "Name[N]" is the N-th child called Name (written by
    // the dump for siblings sharing a name) unless a child has that exact name.
    static SceneObject* Child(SceneObject* o, const std::string& name) {
        const auto& children = o->GetTransform()->Children();
        for (Transform* c : children)
            if (c->GetObject()->Name() == name) return c->GetObject();
        return Nth(children, name);
    }
    template <class List>
    static SceneObject* Nth(const List& list, const std::string& name) {
        size_t open = name.rfind('[');
        if (open == std::string::npos || name.back() != ']' || open + 2 >= name.size()) return nullptr;
        std::string base = name.substr(0, open), digits = name.substr(open + 1, name.size() - open - 2);
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) return nullptr;
        size_t n = std::stoul(digits);
        for (const auto& e : list) {
            SceneObject* obj = ObjectOf(e);
            if (obj->Name() == base && n-- == 0) return obj;
        }
        return nullptr;
    }
    static SceneObject* ObjectOf(Transform* t) { return t->GetObject(); }
    static SceneObject* ObjectOf(SceneObject* o) { return o; }

    SceneObject* FindByPath(const std::string& path) {
        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            if (slash == std::string::npos) slash = path.size();
            parts.push_back(path.substr(start, slash - start));
            start = slash + 1;
        }
        SceneObject* o = nullptr;
        size_t i = 0;
        if (m_IsTemplate) {
            if (m_Roots.empty()) return nullptr;
            o = m_Roots.front();
            if (path.empty() || path == ".") return o;
            if (parts.front() == ".") i = 1;
        } else {
            for (SceneObject* r : m_Roots)
                if (r->Name() == parts.front()) {
                    o = r;
                    break;
                }
            if (!o) o = Nth(m_Roots, parts.front());
            i = 1;
        }
        for (; o && i < parts.size(); ++i) o = Child(o, parts[i]);
        return o;
    }

    std::string m_Context;
    Scene& m_Scene;
    bool m_IsTemplate;
    std::vector<SceneObject*> m_Roots;
    std::vector<PendingObject> m_Objects;
    std::vector<PendingComponent> m_Components;
};

// ------------------------------------------------------------ documents

void ReportUnknownTopLevel(const Json& doc, const std::string& display, const char* expected) {
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != expected) Log::Error(display + ": " + it.key() + ": unknown field");
}

bool LoadSceneDocument(const std::string& text, const std::string& display, Scene& into) {
    Json doc;
    std::string error;
    if (!Parse(text, display, doc, error)) {
        Log::Error(error);
        return false;
    }
    if (!doc.is_object()) {
        Log::Error(display + ": the root must be a JSON object");
        return false;
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        Log::Error(display + ": expected \"objects\": [ ... ] (a scene)");
        return false;
    }
    ReportUnknownTopLevel(doc, display, "objects");
    try {
        Loader loader(display, into, false);
        return loader.LoadScene(*objects);
    } catch (const std::exception& e) {
        Log::Error(display + ": load stopped: " + e.what());
        return false;
    }
}

SceneObject* LoadTemplateDocument(const std::string& text, const std::string& display, Scene& into,
                                  std::string& error, const std::function<void(SceneObject*)>& onRoot) {
    Json doc;
    if (!Parse(text, display, doc, error)) return nullptr;
    if (!doc.is_object()) {
        error = display + ": the root must be a JSON object";
        return nullptr;
    }
    auto it = doc.find("object");
    if (it == doc.end() || !it->is_object()) {
        error = display + ": expected \"object\": { ... } (a template)";
        return nullptr;
    }
    Json object = *it;
    std::vector<std::string> chain{display};
    if (!ExpandBase(object, display, chain, error)) return nullptr;
    ReportUnknownTopLevel(doc, display, "object");
    try {
        Loader loader(display, into, true);
        return loader.LoadTemplate(object, onRoot);
    } catch (const std::exception& e) {
        error = display + ": load stopped: " + e.what();
        return nullptr;
    }
}

SceneObject* LoadTemplateFileImpl(const std::string& file, Scene& into, std::string& error,
                                  const std::function<void(SceneObject*)>& onRoot) {
    std::string resolved = ResolveFileArg(file);
    std::string display = AssetRegistry::DisplayName(resolved);
    std::string text;
    if (!ReadText(resolved, text)) {
        error = display + ": cannot open file";
        return nullptr;
    }
    return LoadTemplateDocument(text, display, into, error, onRoot);
}

} // namespace

namespace detail {
SceneObject* LoadTemplateForRegistry(const std::string& file, Scene& into, std::string& error,
                                     const std::function<void(SceneObject*)>& onRoot) {
    return LoadTemplateFileImpl(file, into, error, onRoot);
}
} // namespace detail

bool LoadSceneFile(const std::string& file, Scene& into) {
    std::string resolved = ResolveFileArg(file);
    std::string display = AssetRegistry::DisplayName(resolved);
    std::string text;
    if (!ReadText(resolved, text)) {
        Log::Error(display + ": cannot open file");
        return false;
    }
    return LoadSceneDocument(text, display, into);
}

bool LoadSceneFromString(const std::string& json, const std::string& contextName, Scene& into) {
    return LoadSceneDocument(json, contextName, into);
}

SceneObject* LoadTemplateFile(const std::string& file, Scene& into) {
    std::string error;
    SceneObject* root = LoadTemplateFileImpl(file, into, error, nullptr);
    if (!root) Log::Error(error);
    return root;
}

SceneObject* LoadTemplateFromString(const std::string& json, const std::string& contextName, Scene& into) {
    std::string error;
    SceneObject* root = LoadTemplateDocument(json, contextName, into, error, nullptr);
    if (!root) Log::Error(error);
    return root;
}

int AddSceneFileToBuildList(SceneManager& manager, const std::string& name, const std::string& file) {
    return manager.AddToBuildList(name, [file](Scene& scene) { return LoadSceneFile(file, scene); });
}

} // namespace engine
