/*
 * Turns JSON text into live scene objects, either a whole scene or one template, inside a scene
 * supplied by the caller. The public functions read or receive text, the document functions check
 * its outer shape, and a Loader built for that single document does the rest. Loading runs in a
 * fixed order: the object tree first, then the components, then their fields, and last the end of
 * deferred construction. A field can therefore refer to an object that appears later in the
 * document. Errors inside an entry are logged with their path and loading goes on, while a
 * document of the wrong shape stops at once.
 */
#include "engine/data/SceneFile.h"

#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/FieldIO.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/internal/SceneJson.h"

namespace engine {

using scenefile::Json;
using scenefile::JsonToNode;
using scenefile::Parse;
using scenefile::ReadText;
using scenefile::ResolveFileArg;
using scenefile::ExpandBase;

namespace {

// ------------------------------------------------------------ the loader

// Properties every object has, read through the field reader so that their
// errors look like any other field's.
struct ObjectProps {
    // These defaults serve newly created objects whose entry omits a key. ApplyOverrides replaces
    // them all with the copy's current values before reading, so there an omitted key means
    // "unchanged" instead.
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

// Holds the state of one document load and resolves the references met in component fields. Use an
// instance for a single LoadScene or LoadTemplate call, since the pending lists are filled once
// and never cleared. The JSON passed in must outlive the call because pending objects point into
// it.
class Loader final : public FieldResolver {
public:
    Loader(std::string context, Scene& scene, bool isTemplate)
        : m_Context(std::move(context)), m_Scene(scene), m_IsTemplate(isTemplate) {}

    // An entry that cannot be created is logged and left out of the roots, and the remaining
    // entries still load. The result is therefore true even when some entries had errors.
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
        // The callback gets the root while this document's component entries are still
        // unprocessed, so it can record the pointer before Finish resolves fields that may ask for
        // templates in turn.
        if (onRoot) onRoot(root);
        Finish();
        return root;
    }

    // Accepts a record holding "ref" or "template", and "ref" wins when both are present. A null
    // "ref" is a valid way to clear the field and counts as success, unlike a path that matches
    // nothing.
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
            // Works for objects further down the document too, because Finish reads fields only
            // after the whole tree exists.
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

    // Takes either a plain path string or a record such as {"asset": path}, where a null path
    // clears the field. The output is written only on success, so a failed lookup leaves it as it
    // was.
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
        // A null predicate means that an asset of whatever type is accepted.
        if (accepts && !accepts(a.get())) {
            error = "asset \"" + path->text + "\" is not of the field's type";
            return false;
        }
        out = std::move(a);
        return true;
    }

private:
    // An object whose component entries still wait to be processed. The json pointer refers to the
    // entry inside the document, not to a copy of it.
    struct PendingObject {
        SceneObject* object;
        const Json* json;
        std::string path;
        bool isInstance = false; // its components match the copy's own first
    };
    // A component already attached to its object, with its fields converted but not yet read,
    // because they may name objects or components that are still to come.
    struct PendingComponent {
        Component* component;
        FieldNode fields;
        std::string path;
    };

    // Joins document, position and problem, giving for example "level.json:
    // objects[0].components[1].type: missing component type".
    void Error(const std::string& path, const std::string& what) {
        Log::Error(m_Context + ": " + path + ": " + what);
    }

    // Builds one object and its descendants depth first, and returns null if the entry is
    // unusable. Components are only queued here. A failed child is logged and skipped without
    // affecting its parent or siblings.
    SceneObject* CreateTree(const Json& j, SceneObject* parent, const std::string& path) {
        if (!j.is_object()) {
            Error(path, "expected object");
            return nullptr;
        }
        // Tested before anything else because a copy takes its starting values from the template
        // rather than from the ObjectProps defaults.
        if (j.contains("instance")) return CreateInstance(j, parent, path);
        FieldNode props = FieldNode::Record();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            // These two keys are handled separately. Whatever else is left goes to the reader,
            // whose Finish call comes after the known properties have been taken.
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

        // Creation is deferred so that components and field values are in place before
        // FinishConstruction runs on the root.
        SceneObject* o = m_Scene.CreateObjectDeferred(p.name, parent);
        o->SetTag(p.tag);
        // Layers run from 0 to 31. A value such as 32 is reported and the object keeps the layer
        // it was created with.
        if (p.layer >= 0 && p.layer <= 31) o->SetLayer(p.layer);
        else Error(path + ".layer", "layer must be between 0 and 31");
        Transform* t = o->GetTransform();
        t->SetLocalPosition(p.position);
        t->SetLocalRotation(p.rotation);
        t->SetLocalScale(p.scale);
        if (!p.active) o->SetActive(false);
        // Queued before its children are visited, so Finish handles a parent's components ahead of
        // those of its descendants.
        m_Objects.push_back({o, &j, path, false});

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

    // A copy of a template, changed by the entry's own properties, components
    // and children.
    SceneObject* CreateInstance(const Json& j, SceneObject* parent, const std::string& path) {
        // Relies on CreateTree having checked that the key exists.
        const Json& inst = j["instance"];
        if (!inst.is_string()) {
            Error(path + ".instance", "expected string (a template's asset path)");
            return nullptr;
        }
        std::string error;
        SceneObject* original = AssetRegistry::GetTemplate(inst.get<std::string>(), error);
        if (!original) {
            // The registry's own message is preferred, and the generic one is used only when it
            // gave none.
            Error(path + ".instance", error.empty() ? "unknown template \"" + inst.get<std::string>() + "\"" : error);
            return nullptr;
        }
        SceneObject* o = m_Scene.InstantiateDeferred(original, parent);
        if (!o) return nullptr;
        ApplyOverrides(o, j, path);
        return o;
    }

    // Applies an entry's properties, components and children to an existing
    // object (a copy of a template or one of its children).
    void ApplyOverrides(SceneObject* o, const Json& j, const std::string& path) {
        FieldNode props = FieldNode::Record();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "components" || key == "children" || key == "instance") continue;
            if (key == "base") {
                Error(path + ".base", "a base template is only allowed on a template's root object");
                continue;
            }
            props.members.emplace_back(key, JsonToNode(*it));
        }
        ObjectProps p;
        Transform* t = o->GetTransform();
        // Seeding from the live object is what makes an entry a partial override. If the copy is
        // on layer 3 and the entry gives only a position, layer 3 is read here and written back
        // unchanged below.
        p.name = o->Name();
        p.tag = o->Tag();
        p.layer = o->Layer();
        p.active = o->ActiveSelf();
        p.position = t->LocalPosition();
        p.rotation = t->LocalRotation();
        p.scale = t->LocalScale();
        FieldReader reader(props, m_Context, path);
        p.Fields(reader);
        reader.Finish();
        o->SetName(p.name);
        o->SetTag(p.tag);
        if (p.layer >= 0 && p.layer <= 31) o->SetLayer(p.layer);
        else Error(path + ".layer", "layer must be between 0 and 31");
        t->SetLocalPosition(p.position);
        t->SetLocalRotation(p.rotation);
        t->SetLocalScale(p.scale);
        if (p.active != o->ActiveSelf()) o->SetActive(p.active);
        // The true flag lets CreateComponents match entries against components that came with the
        // copy, instead of always adding new ones.
        m_Objects.push_back({o, &j, path, true});

        auto children = j.find("children");
        if (children == j.end()) return;
        if (!children->is_array()) return Error(path + ".children", "expected array");
        for (size_t i = 0; i < children->size(); ++i) {
            const Json& c = (*children)[i];
            std::string cpath = path + ".children[" + std::to_string(i) + "]";
            SceneObject* existing = nullptr;
            // An entry with "instance" always adds a new child, even if its name is already in
            // use. Other entries modify the child they name, or are created as new children when
            // no such child exists.
            if (c.is_object() && !c.contains("instance")) {
                auto name = c.find("name");
                if (name != c.end() && name->is_string()) existing = Child(o, name->get<std::string>());
            }
            if (existing) ApplyOverrides(existing, c, cpath);
            else CreateTree(c, o, cpath);
        }
    }

    // The `index`-th component of type `type` on `o`, or null.
    static Component* ExistingComponent(SceneObject* o, const std::string& type, int index) {
        // The index drops only on components of the right type, so index 1 finds the second match
        // whatever lies between. Destroyed components are passed over and do not count.
        for (const auto& c : o->Components()) {
            if (c->IsDestroyed() || type != c->TypeName()) continue;
            if (index-- == 0) return c.get();
        }
        return nullptr;
    }

    // Attaches or matches the components of one object and queues their fields. A bad entry is
    // logged and skipped, and the later ones are still handled.
    void CreateComponents(const PendingObject& po) {
        auto list = po.json->find("components");
        if (list == po.json->end()) return;
        if (!list->is_array()) return Error(po.path + ".components", "expected array");
        std::unordered_map<std::string, int> seen; // components of a type met so far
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
            Component* existing = nullptr;
            // The n-th entry of a type pairs with the n-th component of that type. If a copy has
            // one Light and the entry lists two, the first changes the existing Light and the
            // second finds no match and adds another.
            if (po.isInstance) existing = ExistingComponent(po.object, name, seen[name]++);
            std::unique_ptr<Component> comp;
            if (!existing) comp = TypeRegistry::Find(name) ? TypeRegistry::Create(name) : nullptr;
            if (!existing && !comp) {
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
            Component* added = existing ? existing : po.object->AddComponent(std::move(comp));
            if (!added) continue;
            // A matched component keeps its present state unless the entry mentions "enabled",
            // while a new one is always set, with true as the default.
            if (c.contains("enabled") || !existing) added->SetEnabled(enabled);
            m_Components.push_back({added, std::move(fields), path});
        }
    }

    // The order of the three passes matters. All components are attached before a field is read,
    // so references can see the complete tree, and construction is finished only once the fields
    // hold their values.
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
        // The last bracket is used, so "A[x][2]" means the name "A[x]" with index 2. Names without
        // a closing bracket, and empty brackets, are rejected here.
        size_t open = name.rfind('[');
        if (open == std::string::npos || name.back() != ']' || open + 2 >= name.size()) return nullptr;
        std::string base = name.substr(0, open), digits = name.substr(open + 1, name.size() - open - 2);
        // The limit of six digits keeps std::stoul far from overflow, and the digit test keeps it
        // from throwing on other text.
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6) return nullptr;
        size_t n = std::stoul(digits);
        for (const auto& e : list) {
            SceneObject* obj = ObjectOf(e);
            // Counting starts at zero and only moves on a matching name, so "Crate[1]" is the
            // second element called Crate.
            if (obj->Name() == base && n-- == 0) return obj;
        }
        return nullptr;
    }
    // The two overloads let Nth search both a transform's children and the list of scene roots.
    static SceneObject* ObjectOf(Transform* t) { return t->GetObject(); }
    static SceneObject* ObjectOf(SceneObject* o) { return o; }

    // Follows a path separated by slashes and returns null as soon as a part has no match. In a
    // scene the first part names a root, as in "Player/Arm". In a template the search begins at
    // the root, so the same arm is "Arm" or "./Arm".
    SceneObject* FindByPath(const std::string& path) {
        std::vector<std::string> parts;
        size_t start = 0;
        // Using <= gives an empty path one empty part, so parts.front() below is always valid.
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
    // Holds only the roots that were created, so a position here can differ from the index in the
    // document.
    std::vector<SceneObject*> m_Roots;
    std::vector<PendingObject> m_Objects;
    std::vector<PendingComponent> m_Components;
};

// ------------------------------------------------------------ documents

void ReportUnknownTopLevel(const Json& doc, const std::string& display, const char* expected) {
    // Extra keys are reported but do not stop the load.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != expected) Log::Error(display + ": " + it.key() + ": unknown field");
}

// Returns false for text that does not parse, a wrong outer shape or an exception during loading.
// Problems within single entries are logged by the loader and do not change the result.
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

// Failures of the document as a whole go into the error string for the caller to report, while
// mistakes in single entries are logged directly by the loader.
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
    // A copy of its own, because ExpandBase takes it for changing and the loader then keeps
    // pointers into it until loading ends.
    Json object = *it;
    std::vector<std::string> chain{display};
    // Must come before the loader, which reports a "base" key on whatever entry it meets.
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
// Gives the asset registry a way into the file-local loader, including the early root callback
// that the public template functions do not offer.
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

// The context name takes the place of a file name in error messages.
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

// The path is captured by value because the callback can run long after this call returns. The
// file is opened on each run of the callback, so a missing file shows up then and not here.
int AddSceneFileToBuildList(SceneManager& manager, const std::string& name, const std::string& file) {
    return manager.AddToBuildList(name, [file](Scene& scene) { return LoadSceneFile(file, scene); });
}

} // namespace engine
