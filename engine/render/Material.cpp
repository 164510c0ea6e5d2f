/*
 * Holds a shader reference, a small list of named properties and the render state. Setters go
 * through Ensure, which creates or retypes a property, while getters go through Find and fall back
 * to a default when the name or type doesn't fit. The shader is resolved from its name on the
 * first GetShader call. Queue and depth writing follow the blend mode until they are set
 * explicitly.
 */
#include "engine/render/Material.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
// Atomic, so materials created on different threads still get different ids.
uint64_t NextSortId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
} // namespace

Material::Material(std::string shaderName) : m_ShaderName(std::move(shaderName)), m_SortId(NextSortId()) {}

// Marks the lookup as done even for a null shader, so GetShader returns null without searching for
// a name.
Material::Material(std::shared_ptr<Shader> shader) : m_SortId(NextSortId()) {
    if (shader) m_ShaderName = shader->Name();
    m_Shader = std::move(shader);
    m_ShaderLookedUp = true;
}

// Shader and textures are shared with the source, but the copy takes a new sort id because its
// properties may change separately.
Material::Material(const Material& other)
    : Asset(other), m_ShaderName(other.m_ShaderName), m_Shader(other.m_Shader), m_ShaderLookedUp(other.m_ShaderLookedUp),
      m_Properties(other.m_Properties), m_Blend(other.m_Blend), m_Queue(other.m_Queue),
      m_DoubleSided(other.m_DoubleSided), m_DepthWrite(other.m_DepthWrite), m_DepthTest(other.m_DepthTest),
      m_SortId(NextSortId()) {}

Material::~Material() = default;

const std::shared_ptr<Shader>& Material::GetShader() const {
    if (!m_ShaderLookedUp) {
        // Set before the search, so an unknown name is searched for and logged once; later calls
        // return null until SetShader replaces it.
        m_ShaderLookedUp = true;
        m_Shader = Shader::Find(m_ShaderName);
        if (!m_Shader) Log::Error("Material: unknown shader '{0}'", m_ShaderName);
    }
    return m_Shader;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    m_ShaderName = shader ? shader->Name() : std::string();
    m_Shader = std::move(shader);
    m_ShaderLookedUp = true;
}

Material::Property* Material::Find(const std::string& name) {
    for (Property& p : m_Properties)
        if (p.name == name) return &p;
    return nullptr;
}

const Material::Property* Material::Find(const std::string& name) const {
    for (const Property& p : m_Properties)
        if (p.name == name) return &p;
    return nullptr;
}

// The returned reference holds only until the next property is added, since growing the vector may
// move them. An existing property keeps its old value and texture when its type changes; the
// caller overwrites the part it needs.
Material::Property& Material::Ensure(const std::string& name, PropertyType type) {
    Property* p = Find(name);
    if (!p) {
        m_Properties.push_back({name, type, Vector4(0), nullptr});
        p = &m_Properties.back();
    }
    p->type = type;
    return *p;
}

void Material::SetColor(const std::string& name, const Color& c) { Ensure(name, PropertyType::Color).value = c.ToVec4(); }
void Material::SetFloat(const std::string& name, float v) { Ensure(name, PropertyType::Float).value = Vector4(v, 0, 0, 0); }
void Material::SetVector(const std::string& name, const Vector4& v) { Ensure(name, PropertyType::Vector).value = v; }
void Material::SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
    Ensure(name, PropertyType::Texture).texture = std::move(t);
}

Color Material::GetColor(const std::string& name) const {
    const Property* p = Find(name);
    // Accepts vectors as colours but not floats. GetVector is wider: after SetFloat with 2 it
    // gives (2, 0, 0, 0), while GetColor gives white.
    if (!p || (p->type != PropertyType::Color && p->type != PropertyType::Vector)) return Color::White();
    return {p->value.x, p->value.y, p->value.z, p->value.w};
}

float Material::GetFloat(const std::string& name) const {
    const Property* p = Find(name);
    return p && p->type == PropertyType::Float ? p->value.x : 0.0f;
}

Vector4 Material::GetVector(const std::string& name) const {
    const Property* p = Find(name);
    return p && p->type != PropertyType::Texture ? p->value : Vector4(0);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    const Property* p = Find(name);
    return p && p->type == PropertyType::Texture ? p->texture : nullptr;
}

bool Material::HasProperty(const std::string& name) const { return Find(name) != nullptr; }

void Material::SetBlendMode(BlendMode mode) { m_Blend = mode; }

int Material::GetRenderQueue() const {
    // Any negative queue means unset, so SetRenderQueue(-1) brings back the default for the blend
    // mode.
    if (m_Queue >= 0) return m_Queue;
    return m_Blend == BlendMode::Opaque ? RenderQueue::Geometry : RenderQueue::Transparent;
}

bool Material::DepthWrite() const {
    // Once SetDepthWrite has been called, later blend mode changes no longer affect the result.
    if (m_DepthWrite >= 0) return m_DepthWrite == 1;
    return m_Blend == BlendMode::Opaque;
}

} // namespace engine
