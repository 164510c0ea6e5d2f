/*
 * Finds and stores record members by a linear search over a vector, which keeps them in insertion
 * order; Set replaces a member in place if Find has it and appends it otherwise.
 */
#include "engine/core/FieldNode.h"

namespace engine {

const FieldNode* FieldNode::Find(const std::string& name) const {
    for (const auto& m : members)
        if (m.first == name) return &m.second;
    return nullptr;
}

FieldNode* FieldNode::Find(const std::string& name) {
    for (auto& m : members)
        if (m.first == name) return &m.second;
    return nullptr;
}

FieldNode& FieldNode::Set(const std::string& name, FieldNode value) {
    if (FieldNode* existing = Find(name)) {
        *existing = std::move(value);
        return *existing;
    }
    // Growing the vector may move its members, so pointers from Find and references from earlier
    // Set calls must not be used after this.
    members.emplace_back(name, std::move(value));
    return members.back().second;
}

const char* FieldNode::KindName(Kind k) {
    switch (k) {
        case Kind::Null: return "null";
        case Kind::Bool: return "boolean";
        case Kind::Number: return "number";
        case Kind::String: return "string";
        case Kind::Array: return "array";
        case Kind::Record: return "object";
        case Kind::ObjectPtr: return "object reference";
        case Kind::ComponentPtr: return "component reference";
        case Kind::AssetPtr: return "asset";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

} // namespace engine
