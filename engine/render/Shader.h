#pragma once
// A shader by name: one or more passes of GLSL vertex/fragment sources.
// Sources are written for GLSL ES 3.00 and desktop GLSL 3.30 alike: no
// #version line (the device adds "#version 330 core" or "#version 300 es"
// with default precision), nothing outside ES 3.00.
//
// Names the renderer binds: attributes a_Position, a_Normal, a_Color, a_UV;
// uniforms u_Model, u_View, u_Proj, u_CameraPos, u_LightDir (towards the
// light), u_LightColor, u_Ambient, u_FogColor, u_FogParams (mode, density,
// start, end); material properties as uniforms of their own names
// ("_Color", "_MainTex", "_BlurSize"...). Full-screen passes (Graphics::Blit)
// get a_Position in -1..1 and a_UV, with the source as "_MainTex" and
// "_MainTex_TexelSize" (1/w, 1/h, w, h).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace engine {

struct ShaderPass {
    std::string vertexSource;
    std::string fragmentSource;
};

class Shader : public Asset {
public:
    Shader(std::string name, std::vector<ShaderPass> passes);
    ~Shader() override;

    const std::string& Name() const { return m_Name; }
    const std::vector<ShaderPass>& Passes() const { return m_Passes; }
    size_t PassCount() const { return m_Passes.size(); }

    // False once compiling a pass failed on this device (logged), and when
    // there is no GPU at all.
    bool IsSupported() const;

    // The registry of shaders by name. The built-in ones ("Standard",
    // "Unlit/Color", "Unlit/Texture", "Particles/Additive", "Particles/Alpha",
    // "UI/Default", "Skybox/Procedural", "Terrain", "Hidden/Blit") exist
    // from the start. Registering a name again replaces it.
    static std::shared_ptr<Shader> Find(const std::string& name);
    static std::shared_ptr<Shader> Register(const std::string& name, std::vector<ShaderPass> passes);

    // The vertex source of the built-in full-screen pass (a_Position,
    // a_UV -> v_UV), so image effects only write fragment shaders. Their
    // fragment shaders read `in vec2 v_UV;` and write `out vec4 o_Color;`.
    static const std::string& BlitVertexSource();

    // --- Renderer-side state ---
    void MarkFailed() { m_Failed = true; }
    bool Failed() const { return m_Failed; }
    std::vector<uint32_t>& GpuPrograms() { return m_Programs; }

private:
    std::string m_Name;
    std::vector<ShaderPass> m_Passes;
    std::vector<uint32_t> m_Programs; // one GL program per pass, 0 until compiled
    bool m_Failed = false;
};

} // namespace engine
