#pragma once
// A type-free tree of field values. Scene files are read into it, component
// fields are written out of it, and template copies pass through it, so all
// three use the one field declaration of each component.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

class SceneObject;
class Component;

struct FieldNode {
    enum class Kind {
        Null,
        Bool,
        Number,
        String,
        Array,
        Record,
        ObjectPtr,    // resolved reference to a scene object (may be null)
        ComponentPtr, // resolved reference to a component (may be null)
        AssetPtr,     // resolved asset
    };

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;
    std::vector<FieldNode> items;                            // Array
    std::vector<std::pair<std::string, FieldNode>> members;  // Record, in declaration order
    SceneObject* object = nullptr;
    Component* component = nullptr;
    AssetPtr asset;

    static FieldNode Bool(bool b) { FieldNode n; n.kind = Kind::Bool; n.boolean = b; return n; }
    static FieldNode Number(double v) { FieldNode n; n.kind = Kind::Number; n.number = v; return n; }
    static FieldNode String(std::string s) { FieldNode n; n.kind = Kind::String; n.text = std::move(s); return n; }
    static FieldNode Array() { FieldNode n; n.kind = Kind::Array; return n; }
    static FieldNode Record() { FieldNode n; n.kind = Kind::Record; return n; }
    static FieldNode Object(SceneObject* o) { FieldNode n; n.kind = Kind::ObjectPtr; n.object = o; return n; }
    static FieldNode ComponentRef(Component* c) { FieldNode n; n.kind = Kind::ComponentPtr; n.component = c; return n; }
    static FieldNode Asset(AssetPtr a) { FieldNode n; n.kind = Kind::AssetPtr; n.asset = std::move(a); return n; }

    // Record member by name, or null.
    const FieldNode* Find(const std::string& name) const;
    FieldNode* Find(const std::string& name);
    // Adds or replaces a record member.
    FieldNode& Set(const std::string& name, FieldNode value);

    static const char* KindName(Kind k);
};

} // namespace engine
