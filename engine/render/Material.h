#pragma once
// A material: a shader plus named properties (colours, floats, vectors,
// textures) and render state. Property names follow the shader's uniforms:
// "_Color", "_TintColor", "_MainTex", "_BlurSize"...

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Types.h"

namespace engine {

class Shader;
class Texture;

enum class BlendMode { Opaque, Alpha, Additive };

// Conventional queues: opaque geometry first, then sky, then transparent.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
} // namespace RenderQueue

class Material : public Asset {
public:
    explicit Material(std::string shaderName = "Standard");
    explicit Material(std::shared_ptr<Shader> shader);
    // Copies shader, properties and render state.
    Material(const Material& other);
    ~Material() override;

    const std::string& ShaderName() const { return m_ShaderName; }
    // The shader by name (looked up on first use); null when unknown.
    const std::shared_ptr<Shader>& GetShader() const;
    void SetShader(std::shared_ptr<Shader> shader);

    enum class PropertyType { Float, Vector, Color, Texture };
    struct Property {
        std::string name;
        PropertyType type = PropertyType::Float;
        Vector4 value{0, 0, 0, 0}; // float in x; colour as r,g,b,a
        std::shared_ptr<Texture> texture;
    };

    void SetColor(const std::string& name, const Color& c);
    void SetFloat(const std::string& name, float v);
    void SetVector(const std::string& name, const Vector4& v);
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t);
    // Missing properties give white, 0, zero and null.
    Color GetColor(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    Vector4 GetVector(const std::string& name) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    bool HasProperty(const std::string& name) const;
    const std::vector<Property>& Properties() const { return m_Properties; }

    // Shorthands for "_Color" and "_MainTex".
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> GetMainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    // Render state. The blend mode also moves the default queue: Opaque ->
    // Geometry, Alpha/Additive -> Transparent (unless a queue was set).
    BlendMode GetBlendMode() const { return m_Blend; }
    void SetBlendMode(BlendMode mode);
    int GetRenderQueue() const;
    void SetRenderQueue(int queue) { m_Queue = queue; }
    bool DoubleSided() const { return m_DoubleSided; }
    void SetDoubleSided(bool v) { m_DoubleSided = v; }
    bool DepthWrite() const;
    void SetDepthWrite(bool v) { m_DepthWrite = v ? 1 : 0; }
    bool DepthTest() const { return m_DepthTest; }
    void SetDepthTest(bool v) { m_DepthTest = v; }

    // A small sort key so draws sharing a material sit together.
    uint64_t SortId() const { return m_SortId; }

private:
    Property* Find(const std::string& name);
    const Property* Find(const std::string& name) const;
    Property& Ensure(const std::string& name, PropertyType type);

    std::string m_ShaderName;
    mutable std::shared_ptr<Shader> m_Shader;
    mutable bool m_ShaderLookedUp = false;
    std::vector<Property> m_Properties;
    BlendMode m_Blend = BlendMode::Opaque;
    int m_Queue = -1;
    bool m_DoubleSided = false;
    int m_DepthWrite = -1; // -1: on for opaque, off for blended
    bool m_DepthTest = true;
    uint64_t m_SortId;
};

} // namespace engine
