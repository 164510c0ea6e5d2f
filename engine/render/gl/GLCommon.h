#pragma once
// Internal to the GL renderer: programs with cached uniform locations and
// the fixed attribute slots. Only included by .cpp files in this folder.

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math/Types.h"

namespace engine {

class Shader;
class Material;
class Texture;

namespace glr {

enum Attrib : GLuint { ATTR_POSITION = 0, ATTR_NORMAL = 1, ATTR_COLOR = 2, ATTR_UV = 3 };

struct Program {
    GLuint id = 0;
    GLint model = -1, view = -1, proj = -1, normalMatrix = -1, cameraPos = -1, lightDir = -1, lightColor = -1,
          ambient = -1, fogColor = -1, fogParams = -1, invViewProj = -1, skyTop = -1, skyHorizon = -1,
          skyGround = -1, sunColor = -1, sunParams = -1, texelSize = -1, time = -1, shadowMatrix = -1,
          shadowMap = -1, shadowParams = -1, drawFade = -1;
    std::unordered_map<std::string, GLint> locations; // material properties, filled on first use
    std::unordered_map<std::string, GLint> units;     // sampler -> texture unit
    int nextUnit = 0;
    uint64_t stamp = 0; // camera whose uniforms were last set
    GLint Location(const std::string& name);
    GLint UnitFor(const std::string& name);
};

// True when the context is GLES (shaders get "#version 300 es").
bool IsES();
void DetectContext();

// Compiles (once) and returns the program of a shader pass; null on
// failure (logged once, the shader is marked unsupported).
Program* GetProgram(Shader& shader, size_t pass);
void ReleasePrograms();

// Binds the material's properties to the program: colours, floats, vectors
// and textures (a missing texture binds white). Units from 0.
void ApplyMaterial(Program& p, const Material& m, int firstUnit = 0);
GLuint WhiteTexture();
void ReleaseSharedTextures();

inline void SetMat4(GLint loc, const Matrix4& m) {
    if (loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]);
}
inline void SetVec3(GLint loc, const Vector3& v) {
    if (loc >= 0) glUniform3f(loc, v.x, v.y, v.z);
}
inline void SetVec4(GLint loc, const Vector4& v) {
    if (loc >= 0) glUniform4f(loc, v.x, v.y, v.z, v.w);
}

} // namespace glr
} // namespace engine
