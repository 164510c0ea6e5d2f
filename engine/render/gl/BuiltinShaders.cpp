// The built-in shaders. GLSL bodies accepted by both "#version 330 core"
// and "#version 300 es" (the prefix is added when compiling).
#include <string>

#include "engine/render/Shader.h"

namespace engine {

namespace {

// Passes the world position on, because LIT_FS needs it for the eye distance, the shadow lookup
// and the face normal. Normals use their own matrix, since u_Model would tilt them off the surface
// under uneven scale. The result may not have unit length, so LIT_FS normalises it.
const char* LIT_VS = R"(
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Proj;
uniform mat3 u_NormalMatrix;
in vec3 a_Position;
in vec3 a_Normal;
in vec4 a_Color;
in vec2 a_UV;
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec4 v_Color;
out vec2 v_UV;
void main() {
    vec4 wp = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = wp.xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_Color = a_Color;
    v_UV = a_UV;
    gl_Position = u_Proj * u_View * wp;
}
)";

// Shared fog: u_FogParams = (mode, density, start, end); mode 0 = off.
// u_DrawFade (start, end): where the quality level's draw distance cuts the
// view, the world fades into the fog (or horizon) colour first, so the edge
// of the drawn world never shows; end 0 = no fade.
const char* FOG_FS = R"(
uniform vec4 u_FogColor;
uniform vec4 u_FogParams;
uniform vec2 u_DrawFade;
vec3 ApplyFog(vec3 c, float dist) {
    float f = 1.0;
    if (u_FogParams.x > 2.5) { float d = u_FogParams.y * dist; f = exp(-d * d); }
    else if (u_FogParams.x > 1.5) { f = exp(-u_FogParams.y * dist); }
    else if (u_FogParams.x > 0.5) { f = clamp((u_FogParams.w - dist) / max(u_FogParams.w - u_FogParams.z, 0.001), 0.0, 1.0); }
    if (u_DrawFade.y > 0.0) f = min(f, clamp((u_DrawFade.y - dist) / max(u_DrawFade.y - u_DrawFade.x, 1.0), 0.0, 1.0));
    return mix(u_FogColor.rgb, c, f);
}
)";

// Needs FLAT, TERRAIN and ApplyFog defined ahead of it, which Lit does. u_ShadowMatrix must map
// into 0..1, not -1..1; points outside the map or at depth 1 and beyond stay fully lit. Shadows
// reach full strength 0.05 in from the map's border: at 0.025 the fade is 0.5, so strength 0.8 on
// a fully shadowed point leaves 0.6 of the diffuse light. Ambient runs from 1.0 for a normal
// facing up to 0.6 for one facing down. Terrain alpha is reset to 1 because there it is a skirt
// marker, not opacity.
const char* LIT_FS = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Flat;
uniform vec3 u_CameraPos;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform mat4 u_ShadowMatrix;
uniform highp sampler2DShadow u_ShadowMap;
uniform vec4 u_ShadowParams; // strength, bias, texel size, unused
in vec3 v_WorldPos;
in vec3 v_Normal;
in vec4 v_Color;
in vec2 v_UV;
out vec4 o_Color;
void main() {
    vec3 toEye = u_CameraPos - v_WorldPos;
    vec3 n;
    // Terrain skirts (colour alpha 0) keep the surface normal so seams stay invisible.
    bool skirt = TERRAIN && v_Color.a < 0.5;
    if ((FLAT || _Flat > 0.5) && !skirt) {
        // Face normal from screen derivatives: the faceted low-poly look
        // on shared vertices; turned to face the viewer.
        n = normalize(cross(dFdx(v_WorldPos), dFdy(v_WorldPos)));
        if (dot(n, toEye) < 0.0) n = -n;
    } else {
        n = normalize(v_Normal);
        if (!gl_FrontFacing) n = -n;
    }
    vec4 albedo = texture(_MainTex, v_UV) * _Color * v_Color;
    if (TERRAIN) albedo.a = 1.0;
    float diffuse = max(dot(n, u_LightDir), 0.0);
    if (u_ShadowParams.x > 0.0 && diffuse > 0.0) {
        // Directional shadow map, faded out at the map's edge.
        vec4 sp = u_ShadowMatrix * vec4(v_WorldPos, 1.0);
        vec3 p = sp.xyz / sp.w;
        vec2 edge = min(p.xy, 1.0 - p.xy);
        if (edge.x > 0.0 && edge.y > 0.0 && p.z < 1.0) {
            // One tap: linear filtering of the comparison already blends 2x2 texels.
            float lit = texture(u_ShadowMap, vec3(p.xy, p.z - u_ShadowParams.y));
            float fade = clamp(min(edge.x, edge.y) * 20.0, 0.0, 1.0);
            diffuse *= mix(1.0, lit, u_ShadowParams.x * fade);
        }
    }
    vec3 ambient = u_Ambient * (0.8 + 0.2 * n.y);
    vec3 c = albedo.rgb * (ambient + u_LightColor * diffuse);
    o_Color = vec4(ApplyFog(c, length(toEye)), albedo.a);
}
)";

// Shared by the unlit, particle and UI shaders, so all three matrices must be set even for UI. It
// passes no world position, and none of the fragment shaders paired with it applies fog.
const char* UNLIT_VS = R"(
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Proj;
in vec3 a_Position;
in vec4 a_Color;
in vec2 a_UV;
out vec4 v_Color;
out vec2 v_UV;
void main() {
    v_Color = a_Color;
    v_UV = a_UV;
    gl_Position = u_Proj * u_View * u_Model * vec4(a_Position, 1.0);
}
)";

// Samples no texture: the result is the material colour times the vertex colour, alpha included.
const char* UNLIT_COLOR_FS = R"(
uniform vec4 _Color;
in vec4 v_Color;
in vec2 v_UV;
out vec4 o_Color;
void main() { o_Color = _Color * v_Color; }
)";

// All three factors multiply, alpha too: a texel of 0.8, a _Color of 0.5 and a white vertex give
// 0.4.
const char* UNLIT_TEXTURE_FS = R"(
uniform vec4 _Color;
uniform sampler2D _MainTex;
in vec4 v_Color;
in vec2 v_UV;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_UV) * _Color * v_Color; }
)";

// Particles and UI: colour per vertex, one texture, tint.
const char* PARTICLE_FS = R"(
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
in vec4 v_Color;
in vec2 v_UV;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_UV) * v_Color * _TintColor; }
)";

// Has no tint uniform, so a colour change must be written into the vertices.
const char* UI_FS = R"(
uniform sampler2D _MainTex;
in vec4 v_Color;
in vec2 v_UV;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_UV) * v_Color; }
)";

// Positions are taken as clip space already, so a quad from -1 to 1 covers the whole target and no
// matrix is needed.
const char* BLIT_VS = R"(
in vec3 a_Position;
in vec2 a_UV;
out vec2 v_UV;
void main() {
    v_UV = a_UV;
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
)";

const char* BLIT_FS = R"(
uniform sampler2D _MainTex;
in vec2 v_UV;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_UV); }
)";

// Gradient sky with a sun disc and glow, drawn on a full-screen pass at
// the far plane; the view ray comes from the inverse view-projection.
const char* SKY_VS = R"(
uniform mat4 u_InvViewProj;
in vec3 a_Position;
out vec3 v_Ray;
void main() {
    vec4 far = u_InvViewProj * vec4(a_Position.xy, 1.0, 1.0);
    vec4 near = u_InvViewProj * vec4(a_Position.xy, -1.0, 1.0);
    v_Ray = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(a_Position.xy, 1.0, 1.0);
}
)";

// At h = 0 both branches give exactly the horizon colour; the lower one reaches its end colour at
// h = -0.25. With fog on, the fog colour is full at the horizon, half at |h| = 0.11 and gone at
// 0.22. The sun disc is full within radius r and fades out by 1.15 r, so r must be above zero to
// keep the smoothstep edges in order. The glow adds 0.35 at the centre, making 1.35 times the sun
// colour there. The sun is added last, so fog does not dim it.
const char* SKY_FS = R"(
uniform vec4 u_SkyTop;
uniform vec4 u_SkyHorizon;
uniform vec4 u_SkyGround;
uniform vec4 u_SunColor;
uniform vec4 u_SunParams; // direction towards the sun (xyz), angular radius (w)
uniform vec4 u_FogColor;
uniform vec4 u_FogParams;
uniform vec2 u_DrawFade;
in vec3 v_Ray;
out vec4 o_Color;
void main() {
    vec3 d = normalize(v_Ray);
    float h = d.y;
    // Both halves leave the horizon colour with zero slope: a crease there
    // shows as a hard line across the sky once the view is rolled.
    // Below the horizon the sky is only seen past the drawn world: where the
    // world fades out it shows the colour the world fades into.
    vec3 below = u_DrawFade.y > 0.0 ? u_FogColor.rgb : u_SkyGround.rgb;
    vec3 c;
    if (h >= 0.0) c = mix(u_SkyHorizon.rgb, u_SkyTop.rgb, pow(min(h * h / (h + 0.04), 1.0), 0.6));
    else c = mix(u_SkyHorizon.rgb, below, smoothstep(0.0, 0.25, -h));
    // The horizon is infinitely far: there the sky is the fog colour itself,
    // the colour fully fogged ground reaches, so the two meet without a seam.
    if (u_FogParams.x > 0.5) c = mix(c, u_FogColor.rgb, 1.0 - smoothstep(0.0, 0.22, abs(h)));
    float cosAngle = dot(d, normalize(u_SunParams.xyz));
    float r = u_SunParams.w;
    float disc = smoothstep(cos(r * 1.15), cos(r), cosAngle);
    float glow = pow(max(cosAngle, 0.0), 48.0) * 0.35;
    c += u_SunColor.rgb * u_SunColor.a * (disc + glow);
    o_Color = vec4(c, 1.0);
}
)";

// Depth only, for the shadow map.
const char* DEPTH_VS = R"(
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Proj;
in vec3 a_Position;
void main() { gl_Position = u_Proj * u_View * u_Model * vec4(a_Position, 1.0); }
)";
// The colour is a constant; the depth that matters comes from the rasterised position, not from
// this output.
const char* DEPTH_FS = R"(
out vec4 o_Color;
void main() { o_Color = vec4(1.0); }
)";

// Vertex lighting for untextured lit materials on the cheaper quality
// levels: the same sun, ambient and fog as the per-pixel shader, worked out
// at the vertices so a pixel costs one interpolated colour. FACETS keeps one
// colour per triangle (the flat-shaded and terrain looks without screen
// derivatives); the normals of faceted models are already per face.
const char* VERTEX_LIT_VS = R"(
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Proj;
uniform mat3 u_NormalMatrix;
uniform vec4 _Color;
uniform vec3 u_CameraPos;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
in vec3 a_Position;
in vec3 a_Normal;
in vec4 a_Color;
FACET out vec4 v_Color;
void main() {
    vec4 wp = u_Model * vec4(a_Position, 1.0);
    vec3 toEye = u_CameraPos - wp.xyz;
    vec3 n = normalize(u_NormalMatrix * a_Normal);
    if (FACETS && dot(n, toEye) < 0.0) n = -n;
    vec4 albedo = _Color * a_Color;
    albedo.a = FACETS ? 1.0 : albedo.a; // terrain skirts carry a marker in alpha
    float diffuse = max(dot(n, u_LightDir), 0.0);
    vec3 ambient = u_Ambient * (0.8 + 0.2 * n.y);
    vec3 c = albedo.rgb * (ambient + u_LightColor * diffuse);
    v_Color = vec4(ApplyFog(c, length(toEye)), albedo.a);
    gl_Position = u_Proj * u_View * wp;
}
)";

// Lighting and fog are already in v_Color. With FACET set to flat, a whole triangle takes the
// colour of a single vertex, so that vertex's normal and distance decide it.
const char* VERTEX_LIT_FS = R"(
FACET in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = v_Color; }
)";

// Both stages must be built with the same facets value, or the qualifiers on v_Color disagree. The
// defines come first because the bodies use them, and FOG_FS goes only into the vertex stage,
// ahead of the main that calls ApplyFog.
std::string VertexLit(bool facets, bool fragment) {
    std::string head = std::string(facets ? "#define FACETS true\n#define FACET flat\n" : "#define FACETS false\n#define FACET\n");
    return fragment ? head + VERTEX_LIT_FS : head + FOG_FS + VERTEX_LIT_VS;
}

// FLAT and TERRAIN are tested in ordinary GLSL expressions, not with #ifdef, so each must be
// defined even when false or the shader would not compile.
std::string Lit(bool flat, bool terrain = false) {
    return std::string(flat ? "#define FLAT true\n" : "#define FLAT false\n") +
           (terrain ? "#define TERRAIN true\n" : "#define TERRAIN false\n") + FOG_FS + LIT_FS;
}

} // namespace

// The string is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::string& Shader::BlitVertexSource() {
    static const std::string s = BLIT_VS;
    return s;
}

void RegisterBuiltinShaders() {
    Shader::Register("Standard", {{LIT_VS, Lit(false)}});
    Shader::Register("Standard/Flat", {{LIT_VS, Lit(true)}});
    // Flat shading plus the skirt test, which relies on the alpha of 0 that TileMesh writes into
    // skirt vertices.
    Shader::Register("Terrain", {{LIT_VS, Lit(true, true)}});
    Shader::Register("Unlit/Color", {{UNLIT_VS, UNLIT_COLOR_FS}});
    Shader::Register("Unlit/Texture", {{UNLIT_VS, UNLIT_TEXTURE_FS}});
    // Both particle shaders use identical sources; additive or alpha blending has to come from
    // render state, not from the GLSL.
    Shader::Register("Particles/Additive", {{UNLIT_VS, PARTICLE_FS}});
    Shader::Register("Particles/Alpha", {{UNLIT_VS, PARTICLE_FS}});
    Shader::Register("UI/Default", {{UNLIT_VS, UI_FS}});
    Shader::Register("Hidden/Blit", {{BLIT_VS, BLIT_FS}});
    Shader::Register("Skybox/Procedural", {{SKY_VS, SKY_FS}});
    Shader::Register("Hidden/ShadowDepth", {{DEPTH_VS, DEPTH_FS}});
    // The second argument picks the stage: false gives the vertex source, true the fragment
    // source.
    Shader::Register("Hidden/VertexLit", {{VertexLit(false, false), VertexLit(false, true)}});
    Shader::Register("Hidden/VertexLitFacets", {{VertexLit(true, false), VertexLit(true, true)}});
}

} // namespace engine
