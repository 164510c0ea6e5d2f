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
    // A record member. Not std::pair: a pair of an incomplete FieldNode may
    // not be instantiated inside FieldNode's own definition (clang's C++20
    // library checks refuse it).
    struct Member;
    std::vector<Member> members;                             // Record, in declaration order
    SceneObject* object = nullptr;
    Component* component = nullptr;
    AssetPtr asset;

    // Special members are defined once Member is complete (below).
    FieldNode();
    FieldNode(const FieldNode&);
    FieldNode(FieldNode&&) noexcept;
    FieldNode& operator=(const FieldNode&);
    FieldNode& operator=(FieldNode&&) noexcept;
    ~FieldNode();

    static FieldNode Bool(bool b);
    static FieldNode Number(double v);
    static FieldNode String(std::string s);
    static FieldNode Array();
    static FieldNode Record();
    static FieldNode Object(SceneObject* o);
    static FieldNode ComponentRef(Component* c);
    static FieldNode Asset(AssetPtr a);

    // Record member by name, or null.
    const FieldNode* Find(const std::string& name) const;
    FieldNode* Find(const std::string& name);
    // Adds or replaces a record member.
    FieldNode& Set(const std::string& name, FieldNode value);

    static const char* KindName(Kind k);
};

struct FieldNode::Member {
    std::string first;
    FieldNode second;
    Member() = default;
    Member(std::string name, FieldNode value) : first(std::move(name)), second(std::move(value)) {}
};

inline FieldNode::FieldNode() = default;
inline FieldNode::FieldNode(const FieldNode&) = default;
inline FieldNode::FieldNode(FieldNode&&) noexcept = default;
inline FieldNode& FieldNode::operator=(const FieldNode&) = default;
inline FieldNode& FieldNode::operator=(FieldNode&&) noexcept = default;
inline FieldNode::~FieldNode() = default;

inline FieldNode FieldNode::Bool(bool b) { FieldNode n; n.kind = Kind::Bool; n.boolean = b; return n; }
inline FieldNode FieldNode::Number(double v) { FieldNode n; n.kind = Kind::Number; n.number = v; return n; }
inline FieldNode FieldNode::String(std::string s) { FieldNode n; n.kind = Kind::String; n.text = std::move(s); return n; }
inline FieldNode FieldNode::Array() { FieldNode n; n.kind = Kind::Array; return n; }
inline FieldNode FieldNode::Record() { FieldNode n; n.kind = Kind::Record; return n; }
inline FieldNode FieldNode::Object(SceneObject* o) { FieldNode n; n.kind = Kind::ObjectPtr; n.object = o; return n; }
inline FieldNode FieldNode::ComponentRef(Component* c) { FieldNode n; n.kind = Kind::ComponentPtr; n.component = c; return n; }
inline FieldNode FieldNode::Asset(AssetPtr a) { FieldNode n; n.kind = Kind::AssetPtr; n.asset = std::move(a); return n; }

} // namespace engine
