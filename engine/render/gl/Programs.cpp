/*
 * Builds GL programs from shader passes and feeds them material values. GetProgram compiles a pass
 * on first use and keeps the result in g_Programs, while the shader stores the program's GL id as
 * the key back to it. Each Program remembers its uniform locations and texture units, which
 * ApplyMaterial uses to upload properties. DetectContext has to run before the first compile,
 * because it decides the GLSL header, and a GL context must be current throughout.
 */
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLCommon.h"
#include "engine/render/gl/Gpu.h"

namespace engine::glr {

namespace {
bool g_IsES = false;
// Owns the programs, keyed by GL id. The unique_ptr keeps a Program at a fixed address when the
// map grows, so pointers from GetProgram stay usable until ReleasePrograms.
std::unordered_map<GLuint, std::unique_ptr<Program>> g_Programs;
GLuint g_White = 0;

// Returns 0 and fills `log` on failure, leaving no shader object behind. The body must not carry
// its own #version, because that directive has to come first and is added here.
GLuint Compile(GLenum type, const std::string& body, const std::string& shaderName, std::string& log) {
    std::string src = g_IsES ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    src += body;
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s, sizeof buf - 1, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

// Also caches -1 for names the program lacks, so GL is asked only once per name.
GLint Program::Location(const std::string& name) {
    auto it = locations.find(name);
    if (it != locations.end()) return it->second;
    GLint loc = glGetUniformLocation(id, name.c_str());
    locations.emplace(name, loc);
    return loc;
}

// Hands out units in order of first request and keeps them, so two sampler names of one program
// never share a unit.
GLint Program::UnitFor(const std::string& name) {
    auto it = units.find(name);
    if (it != units.end()) return it->second;
    GLint u = nextUnit++;
    units.emplace(name, u);
    return u;
}

bool IsES() { return g_IsES; }

void DetectContext() {
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString gives null without a usable context; that counts as desktop GL.
    g_IsES = v && std::strstr(v, "OpenGL ES") != nullptr;
}

// Returns null for a failed shader or a pass out of range. One pass failing to compile or link
// marks the whole shader failed, so the error is logged once instead of on every draw. The pointer
// belongs to g_Programs.
Program* GetProgram(Shader& shader, size_t pass) {
    if (shader.Failed() || pass >= shader.PassCount()) return nullptr;
    std::vector<uint32_t>& ids = shader.GpuPrograms();
    // GL never uses 0 as a program id, so 0 marks a pass not built yet.
    if (ids.size() < shader.PassCount()) ids.resize(shader.PassCount(), 0);
    // A stored id counts only while g_Programs still holds it; otherwise the pass is built again.
    if (ids[pass]) {
        auto it = g_Programs.find(ids[pass]);
        if (it != g_Programs.end()) return it->second.get();
    }
    const ShaderPass& sp = shader.Passes()[pass];
    std::string log;
    GLuint vs = Compile(GL_VERTEX_SHADER, sp.vertexSource, shader.Name(), log);
    // Skipped when the vertex stage failed, so `log` keeps the first error.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, sp.fragmentSource, shader.Name(), log) : 0;
    if (!vs || !fs) {
        Log::Error("Shader '{0}' pass {1} does not compile: {2}", shader.Name(), pass, log);
        if (vs) glDeleteShader(vs);
        shader.MarkFailed();
        return nullptr;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Attribute bindings take effect at link time, so they must precede glLinkProgram. Fixed slots
    // let one vertex array serve every program.
    glBindAttribLocation(prog, ATTR_POSITION, "a_Position");
    glBindAttribLocation(prog, ATTR_NORMAL, "a_Normal");
    glBindAttribLocation(prog, ATTR_COLOR, "a_Color");
    glBindAttribLocation(prog, ATTR_UV, "a_UV");
    glLinkProgram(prog);
    // Only marks the shaders for deletion: GL keeps them while they are attached to the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetProgramInfoLog(prog, sizeof buf - 1, nullptr, buf);
        Log::Error("Shader '{0}' pass {1} does not link: {2}", shader.Name(), pass, buf);
        glDeleteProgram(prog);
        shader.MarkFailed();
        return nullptr;
    }
    auto p = std::make_unique<Program>();
    p->id = prog;
    // Uniforms the shader lacks get -1, a location glUniform calls silently ignore.
    auto loc = [prog](const char* n) { return glGetUniformLocation(prog, n); };
    p->model = loc("u_Model");
    p->view = loc("u_View");
    p->proj = loc("u_Proj");
    p->normalMatrix = loc("u_NormalMatrix");
    p->cameraPos = loc("u_CameraPos");
    p->lightDir = loc("u_LightDir");
    p->lightColor = loc("u_LightColor");
    p->ambient = loc("u_Ambient");
    p->fogColor = loc("u_FogColor");
    p->fogParams = loc("u_FogParams");
    p->invViewProj = loc("u_InvViewProj");
    p->skyTop = loc("u_SkyTop");
    p->skyHorizon = loc("u_SkyHorizon");
    p->skyGround = loc("u_SkyGround");
    p->sunColor = loc("u_SunColor");
    p->sunParams = loc("u_SunParams");
    p->texelSize = loc("_MainTex_TexelSize");
    p->time = loc("u_Time");
    p->shadowMatrix = loc("u_ShadowMatrix");
    p->shadowMap = loc("u_ShadowMap");
    p->shadowParams = loc("u_ShadowParams");
    p->drawFade = loc("u_DrawFade");
    ids[pass] = prog;
    Program* raw = p.get();
    g_Programs[prog] = std::move(p);
    return raw;
}

// Leaves pointers returned by GetProgram dangling, so callers must drop theirs.
void ReleasePrograms() {
    for (auto& [id, p] : g_Programs) glDeleteProgram(id);
    g_Programs.clear();
}

// Made on first use, which also binds it to whichever unit is active at that moment.
GLuint WhiteTexture() {
    if (!g_White) {
        const uint8_t white[4] = {255, 255, 255, 255};
        glGenTextures(1, &g_White);
        glBindTexture(GL_TEXTURE_2D, g_White);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        // The default minifying filter expects mipmaps; with a single level the texture would be
        // incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return g_White;
}

void ReleaseSharedTextures() {
    if (g_White) glDeleteTextures(1, &g_White);
    // Zero lets WhiteTexture create it again later.
    g_White = 0;
}

// Writes to the current program, so `p` must be in use already. `firstUnit` shifts all the
// material's texture units, keeping lower ones free for the caller.
void ApplyMaterial(Program& p, const Material& m, int firstUnit) {
    // Uniforms keep their values per program: reset the usual ones so one
    // material's settings never leak into the next.
    static const std::string color = "_Color", tint = "_TintColor", flat = "_Flat";
    GLint l = p.Location(color);
    if (l >= 0) glUniform4f(l, 1, 1, 1, 1);
    l = p.Location(tint);
    if (l >= 0) glUniform4f(l, 1, 1, 1, 1);
    l = p.Location(flat);
    if (l >= 0) glUniform1f(l, 0);
    for (const Material::Property& prop : m.Properties()) {
        GLint loc = p.Location(prop.name);
        // A material may hold properties this shader does not use; they are skipped.
        if (loc < 0) continue;
        switch (prop.type) {
        case Material::PropertyType::Float: glUniform1f(loc, prop.value.x); break;
        case Material::PropertyType::Vector:
        case Material::PropertyType::Color: glUniform4f(loc, prop.value.x, prop.value.y, prop.value.z, prop.value.w); break;
        case Material::PropertyType::Texture: {
            GLint unit = firstUnit + p.UnitFor(prop.name);
            GLuint tex = prop.texture ? GpuResources::PrepareTexture(*prop.texture) : 0;
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, tex ? tex : WhiteTexture());
            glUniform1i(loc, unit);
            break;
        }
        }
    }
    static const std::string mainTex = "_MainTex";
    // Without this the sampler would read whatever texture was last left on its unit.
    if (!m.HasProperty(mainTex)) {
        GLint loc = p.Location(mainTex);
        if (loc >= 0) {
            GLint unit = firstUnit + p.UnitFor(mainTex);
            glActiveTexture(GL_TEXTURE0 + unit);
            glBindTexture(GL_TEXTURE_2D, WhiteTexture());
            glUniform1i(loc, unit);
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

} // namespace engine::glr
