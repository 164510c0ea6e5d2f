#pragma once
// Field declarations. Each component (and each nested settings record)
// lists its serialised fields once:
//
//     void Fields(FieldVisitor& v) override {
//         Field(v, "speedMax", speedMax);
//         Field(v, "speedSettings", speedSettings);   // a record with Fields()
//     }
//
// Visitors read and write those fields: the scene loader, the template copy
// and the dump all walk the same list.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

namespace engine {

class SceneObject;
class Component;
class Transform;

// Names of an enumeration's values, for files that write enums by name.
struct EnumInfo {
    std::vector<std::pair<std::string, int32_t>> values;
    const char* NameOf(int32_t v) const;
    bool ValueOf(const std::string& name, int32_t& out) const;
};

// Specialise to give an enum readable names:
//   template <> inline const EnumInfo* EnumNames<AIFaction>() { static EnumInfo i{{{"Enemy",0},{"Ally",1}}}; return &i; }
template <class E>
const EnumInfo* EnumNames() { return nullptr; }

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Value(const char* name, bool& v) = 0;
    virtual void Value(const char* name, int32_t& v) = 0;
    virtual void Value(const char* name, float& v) = 0;
    virtual void Value(const char* name, double& v) = 0;
    virtual void Value(const char* name, std::string& v) = 0;
    virtual void Value(const char* name, Vector2& v) = 0;
    virtual void Value(const char* name, Vector3& v) = 0;
    virtual void Value(const char* name, Vector4& v) = 0;
    virtual void Value(const char* name, Quaternion& v) = 0;
    virtual void Value(const char* name, Color& v) = 0;
    virtual void Enum(const char* name, int32_t& v, const EnumInfo* info) = 0;
    virtual void ObjectRef(const char* name, SceneObject*& v) = 0;
    // `accepts` tells whether a component is of the field's type.
    virtual void ComponentRef(const char* name, Component*& v, bool (*accepts)(Component*)) = 0;
    virtual void AssetRef(const char* name, AssetPtr& v, bool (*accepts)(const Asset*)) = 0;

    // Records and arrays. BeginRecord returns false when the record is to be
    // skipped (then EndRecord is not called). BeginArray gets the current
    // size and returns the size the array must have while it is visited.
    virtual bool BeginRecord(const char* name) = 0;
    virtual void EndRecord() = 0;
    virtual bool BeginArray(const char* name, size_t currentSize, size_t& newSize) = 0;
    virtual void Element(size_t index) = 0; // before each element's field
    virtual void EndArray() = 0;
};

namespace detail {
template <class T>
concept HasFields = requires(T t, FieldVisitor& v) { t.Fields(v); };

template <class T>
bool AcceptsComponent(Component* c);

template <class T>
bool AcceptsAsset(const Asset* a) { return dynamic_cast<const T*>(a) != nullptr; }

template <class T>
concept IsAssetPtr = requires { typename T::element_type; } &&
                     std::is_base_of_v<Asset, typename T::element_type> &&
                     std::is_same_v<T, std::shared_ptr<typename T::element_type>>;

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
} // namespace detail

void FieldTransformRef(FieldVisitor& v, const char* name, Transform*& t);
void FieldCurve(FieldVisitor& v, const char* name, Curve& c);

template <class T>
void Field(FieldVisitor& v, const char* name, T& value) {
    using U = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, int32_t> || std::is_same_v<U, float> ||
                  std::is_same_v<U, double> || std::is_same_v<U, std::string> || std::is_same_v<U, Vector2> ||
                  std::is_same_v<U, Vector3> || std::is_same_v<U, Vector4> || std::is_same_v<U, Quaternion> ||
                  std::is_same_v<U, Color>) {
        v.Value(name, value);
    } else if constexpr (std::is_integral_v<U>) {
        int32_t tmp = static_cast<int32_t>(value);
        v.Value(name, tmp);
        value = static_cast<U>(tmp);
    } else if constexpr (std::is_enum_v<U>) {
        int32_t tmp = static_cast<int32_t>(value);
        v.Enum(name, tmp, EnumNames<U>());
        value = static_cast<U>(tmp);
    } else if constexpr (std::is_same_v<U, Curve>) {
        FieldCurve(v, name, value);
    } else if constexpr (std::is_same_v<U, SceneObject*>) {
        v.ObjectRef(name, value);
    } else if constexpr (std::is_same_v<U, Transform*>) {
        FieldTransformRef(v, name, value);
    } else if constexpr (std::is_pointer_v<U>) {
        using P = std::remove_pointer_t<U>;
        static_assert(std::is_polymorphic_v<P>, "pointer fields must name components or component interfaces");
        Component* tmp = value ? dynamic_cast<Component*>(value) : nullptr;
        v.ComponentRef(name, tmp, &detail::AcceptsComponent<P>);
        value = tmp ? dynamic_cast<U>(tmp) : nullptr;
    } else if constexpr (detail::IsVector<U>::value) {
        size_t n = value.size();
        if (!v.BeginArray(name, value.size(), n)) return;
        if (n != value.size()) value.resize(n);
        for (size_t i = 0; i < value.size(); ++i) {
            v.Element(i);
            Field(v, nullptr, value[i]);
        }
        v.EndArray();
    } else if constexpr (detail::IsAssetPtr<U>) {
        using A = typename U::element_type;
        AssetPtr tmp = value;
        v.AssetRef(name, tmp, &detail::AcceptsAsset<A>);
        value = std::dynamic_pointer_cast<A>(tmp);
    } else if constexpr (detail::HasFields<U>) {
        if (!v.BeginRecord(name)) return;
        value.Fields(v);
        v.EndRecord();
    } else {
        static_assert(sizeof(U) == 0, "unsupported field type");
    }
}

} // namespace engine

#include "engine/core/Component.h"

namespace engine::detail {
template <class T>
bool AcceptsComponent(Component* c) { return dynamic_cast<T*>(c) != nullptr; }
} // namespace engine::detail
