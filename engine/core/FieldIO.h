#pragma once
// Reading and writing declared fields through FieldNode trees.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/FieldNode.h"
#include "engine/core/Fields.h"

namespace engine {

// Resolves values that files write as text: object paths and asset paths.
class FieldResolver {
public:
    virtual ~FieldResolver() = default;
    // `node` is the file's value (a string path or a record); return false
    // (after logging nothing) when it cannot be resolved; the reader logs.
    virtual bool ResolveObject(const FieldNode& node, SceneObject*& out, std::string& error) = 0;
    virtual bool ResolveAsset(const FieldNode& node, bool (*accepts)(const Asset*), AssetPtr& out,
                              std::string& error) = 0;
};

// Writes a component's (or record's) fields into a Record node.
class FieldWriter final : public FieldVisitor {
public:
    FieldNode& Result() { return m_Root; }

    void Value(const char* name, bool& v) override;
    void Value(const char* name, int32_t& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, double& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, Vector2& v) override;
    void Value(const char* name, Vector3& v) override;
    void Value(const char* name, Vector4& v) override;
    void Value(const char* name, Quaternion& v) override;
    void Value(const char* name, Color& v) override;
    void Enum(const char* name, int32_t& v, const EnumInfo* info) override;
    void ObjectRef(const char* name, SceneObject*& v) override;
    void ComponentRef(const char* name, Component*& v, bool (*accepts)(Component*)) override;
    void AssetRef(const char* name, AssetPtr& v, bool (*accepts)(const Asset*)) override;
    bool BeginRecord(const char* name) override;
    void EndRecord() override;
    bool BeginArray(const char* name, size_t currentSize, size_t& newSize) override;
    void Element(size_t index) override;
    void EndArray() override;

private:
    void Put(const char* name, FieldNode n);
    FieldNode m_Root = FieldNode::Record();
    std::vector<FieldNode*> m_Stack{&m_Root};
};

// Applies a Record node to a component's (or record's) fields. A member of
// the wrong kind logs "<context>.<path>: expected <kind>" and leaves the
// field at its value; a member no field reads logs "unknown field".
class FieldReader final : public FieldVisitor {
public:
    // `context` names the source (a file) and `basePath` the record's place
    // in it ("components[2]"); both appear in error messages.
    FieldReader(const FieldNode& root, std::string context, std::string basePath = {},
                FieldResolver* resolver = nullptr, bool reportUnknown = true);

    int ErrorCount() const { return m_Errors; }
    void Finish(); // reports unknown members of the top record

    void Value(const char* name, bool& v) override;
    void Value(const char* name, int32_t& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, double& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, Vector2& v) override;
    void Value(const char* name, Vector3& v) override;
    void Value(const char* name, Vector4& v) override;
    void Value(const char* name, Quaternion& v) override;
    void Value(const char* name, Color& v) override;
    void Enum(const char* name, int32_t& v, const EnumInfo* info) override;
    void ObjectRef(const char* name, SceneObject*& v) override;
    void ComponentRef(const char* name, Component*& v, bool (*accepts)(Component*)) override;
    void AssetRef(const char* name, AssetPtr& v, bool (*accepts)(const Asset*)) override;
    bool BeginRecord(const char* name) override;
    void EndRecord() override;
    bool BeginArray(const char* name, size_t currentSize, size_t& newSize) override;
    void Element(size_t index) override;
    void EndArray() override;

private:
    struct Frame {
        const FieldNode* node;
        std::string path;
        std::vector<bool> used; // per record member
        size_t element = 0;     // arrays: current element
        bool isArray = false;
    };
    const FieldNode* Take(const char* name, std::string& path);
    void Fail(const std::string& path, const std::string& what);
    bool Numbers(const FieldNode* n, float* out, size_t count);
    // Fails (and logs) when an array holds a number no float can hold.
    bool NumbersFit(const FieldNode* n, const std::string& path);
    void ReportUnknown(Frame& f);

    std::string m_Context;
    FieldResolver* m_Resolver;
    bool m_ReportUnknown;
    std::vector<Frame> m_Stack;
    int m_Errors = 0;
};

// Replaces references to objects and components of one tree by their
// counterparts in a copy of it.
struct ReferenceMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    void Apply(FieldNode& node) const;
};

// Convenience: fields of `c` as a record node.
FieldNode WriteFields(Component& c);

} // namespace engine
