#include "game/effects/ScreenEffectShaders.h"

#include <mutex>
#include <string>

#include "engine/render/Shader.h"

namespace {

// Five taps of a Gaussian (sigma about one sample), mirrored: 9 samples in
// all along one axis. Offsets grow with _BlurSize.
const char* BLUR_COMMON = R"(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _BlurSize;
in vec2 v_UV;
out vec4 o_Color;
vec4 BlurAlong(vec2 axis) {
    vec2 stepUV = axis * _MainTex_TexelSize.xy * _BlurSize;
    vec4 sum = texture(_MainTex, v_UV) * 0.2270270;
    sum += texture(_MainTex, v_UV + stepUV * 1.0) * 0.1945946;
    sum += texture(_MainTex, v_UV - stepUV * 1.0) * 0.1945946;
    sum += texture(_MainTex, v_UV + stepUV * 2.0) * 0.1216216;
    sum += texture(_MainTex, v_UV - stepUV * 2.0) * 0.1216216;
    sum += texture(_MainTex, v_UV + stepUV * 3.0) * 0.0540541;
    sum += texture(_MainTex, v_UV - stepUV * 3.0) * 0.0540541;
    sum += texture(_MainTex, v_UV + stepUV * 4.0) * 0.0162162;
    sum += texture(_MainTex, v_UV - stepUV * 4.0) * 0.0162162;
    return sum;
}
)";

const char* BLUR_X_MAIN = "void main() { o_Color = BlurAlong(vec2(1.0, 0.0)); }\n";
const char* BLUR_Y_MAIN = "void main() { o_Color = BlurAlong(vec2(0.0, 1.0)); }\n";

// The overlay's alpha says how strongly each pixel bleeds (strong at the
// screen's edges). _EdgeSharpness raises that to a power (above 1 the stain
// reaches further in with a harder edge). The player's life gives at most
// 0.5, which shows the overlay at full strength; above that it saturates.
const char* BLOOD_FS = R"(
uniform sampler2D _MainTex;
uniform sampler2D _BlendTex;
uniform float _BlendAmount;
uniform float _EdgeSharpness;
in vec2 v_UV;
out vec4 o_Color;
void main() {
    vec4 src = texture(_MainTex, v_UV);
    vec4 blood = texture(_BlendTex, v_UV);
    float amount = clamp(_BlendAmount, 0.0, 1.0);
    float edge = pow(clamp(blood.a, 0.0, 1.0), 1.0 / max(_EdgeSharpness, 0.01));
    float k = clamp(edge * amount * 2.0, 0.0, 1.0);
    o_Color = vec4(mix(src.rgb, blood.rgb, k), src.a);
}
)";

std::once_flag g_Once;
std::shared_ptr<engine::Shader> g_Blur, g_Blood;

} // namespace

namespace screen_effect_shaders {

void Register() {
    std::call_once(g_Once, [] {
        const std::string& vs = engine::Shader::BlitVertexSource();
        g_Blur = engine::Shader::Register(GAUSSIAN_BLUR, {{vs, std::string(BLUR_COMMON) + BLUR_X_MAIN},
                                                          {vs, std::string(BLUR_COMMON) + BLUR_Y_MAIN}});
        g_Blood = engine::Shader::Register(BLOOD_BLEND, {{vs, BLOOD_FS}});
    });
}

std::shared_ptr<engine::Shader> GaussianBlur() {
    Register();
    // Whatever is registered under the name now (a later registration replaces ours).
    auto s = engine::Shader::Find(GAUSSIAN_BLUR);
    return s ? s : g_Blur;
}

std::shared_ptr<engine::Shader> BloodBlend() {
    Register();
    auto s = engine::Shader::Find(BLOOD_BLEND);
    return s ? s : g_Blood;
}

} // namespace screen_effect_shaders
