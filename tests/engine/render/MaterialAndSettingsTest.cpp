// Materials' named properties and render state, quality presets, 2D draw
// list merging and clipping.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

using namespace engine;

// Checks the data that drawing relies on, without rendering a picture: material properties and
// state, the shader registry, the quality presets and the batching in DrawList2D. Materials look
// shaders up by name and fall back to defaults for properties that are unset or of another kind.
// Shader registrations and quality levels are shared across tests, so the quality test resets its
// state at both ends. LogCapture is created just before each call that should fail, so the error
// counts are exact.
TEST(Material, NamedPropertiesWithDefaultsAndCopies) {
    Material m("Standard");
    EXPECT_EQ(m.ShaderName(), "Standard");
    ASSERT_NE(m.GetShader(), nullptr);
    EXPECT_FALSE(m.HasProperty("_Color"));
    // Reading an unset property yields a neutral value: white, zero or a null texture.
    EXPECT_EQ(m.GetColor("_Color"), Color::White());
    EXPECT_EQ(m.GetFloat("_BlurSize"), 0.0f);
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);

    m.SetColor("_TintColor", {0.5f, 0.25f, 1, 0.5f});
    m.SetFloat("_BlurSize", 1.6f);
    m.SetVector("_Offset", {1, 2, 3, 4});
    auto tex = Texture::Create(2, 2, nullptr);
    m.SetTexture("_BlendTex", tex);
    EXPECT_TRUE(m.HasProperty("_TintColor"));
    EXPECT_EQ(m.GetColor("_TintColor"), Color(0.5f, 0.25f, 1, 0.5f));
    EXPECT_FLOAT_EQ(m.GetFloat("_BlurSize"), 1.6f);
    EXPECT_EQ(m.GetVector("_Offset"), Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.GetTexture("_BlendTex"), tex);
    // Asking with the wrong kind gives the default, not a reinterpretation.
    EXPECT_EQ(m.GetFloat("_BlendTex"), 0.0f);
    EXPECT_EQ(m.GetTexture("_BlurSize"), nullptr);
    m.SetFloat("_BlurSize", 2.2f); // overwrite keeps one entry
    // Five Set calls used four names, because "_BlurSize" was set twice.
    EXPECT_EQ(m.Properties().size(), 4u);

    Material copy(m);
    copy.SetFloat("_BlurSize", 9);
    EXPECT_FLOAT_EQ(m.GetFloat("_BlurSize"), 2.2f);
    // A copy has its own sort id as well as its own property values, so the two can be told apart
    // when sorting.
    EXPECT_NE(copy.SortId(), m.SortId());

    LogCapture cap;
    Material unknown("No/Such/Shader");
    EXPECT_EQ(unknown.GetShader(), nullptr);
    EXPECT_EQ(cap.Errors().size(), 1u);
}

TEST(Material, BlendModeMovesTheDefaultQueueAndDepthWrite) {
    Material m("Particles/Additive");
    EXPECT_EQ(m.GetRenderQueue(), RenderQueue::Geometry);
    EXPECT_TRUE(m.DepthWrite());
    m.SetBlendMode(BlendMode::Additive);
    EXPECT_EQ(m.GetRenderQueue(), RenderQueue::Transparent);
    EXPECT_FALSE(m.DepthWrite());
    // Once set explicitly, the queue and depth write override what the blend mode implies: 3100
    // and true stand although the mode is still Additive.
    m.SetRenderQueue(3100);
    m.SetDepthWrite(true);
    EXPECT_EQ(m.GetRenderQueue(), 3100);
    EXPECT_TRUE(m.DepthWrite());
}

TEST(Shader, BuiltinsExistAndRegisteringReplaces) {
    for (const char* n : {"Standard", "Unlit/Color", "Unlit/Texture", "Particles/Additive", "Particles/Alpha",
                          "UI/Default", "Skybox/Procedural", "Terrain", "Hidden/Blit"})
        EXPECT_NE(Shader::Find(n), nullptr) << n;
    EXPECT_EQ(Shader::Find("Nope"), nullptr);
    auto a = Shader::Register("Test/Two", {{Shader::BlitVertexSource(), "void main(){}"}});
    auto b = Shader::Register("Test/Two", {{"a", "b"}, {"c", "d"}});
    // The later registration under a name wins, and its two sources become two passes.
    EXPECT_EQ(Shader::Find("Test/Two"), b);
    EXPECT_EQ(b->PassCount(), 2u);
}

TEST(QualitySettings, NamedLevelsAndRefusedIndices) {
    QualitySettings::Reset();
    EXPECT_EQ(QualitySettings::Names(), (std::vector<std::string>{"Low", "Medium", "High", "Ultra"}));
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_TRUE(QualitySettings::Current().shadows);
    QualitySettings::SetQualityLevel(0);
    EXPECT_EQ(QualitySettings::Current().name, "Low");
    EXPECT_FALSE(QualitySettings::Current().shadows);
    // Each level reaches at least as far and with at least as much detail as the one below.
    for (int i = 1; i < QualitySettings::LevelCount(); ++i) {
        EXPECT_GE(QualitySettings::Level(i).drawDistance, QualitySettings::Level(i - 1).drawDistance);
        EXPECT_LE(QualitySettings::Level(i).terrainPixelError, QualitySettings::Level(i - 1).terrainPixelError);
    }
    LogCapture cap;
    QualitySettings::SetQualityLevel(4);
    QualitySettings::SetQualityLevel(-1);
    // Both 4, one past the last level, and -1 are refused with one error each, and the level stays
    // at 0.
    EXPECT_EQ(cap.Errors().size(), 2u);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    QualitySettings::Reset();
}

TEST(DrawList2D, MergesMatchingCommandsAndSplitsOnTextureOrClip) {
    DrawList2D list;
    auto tex = Texture::Create(1, 1, nullptr);
    list.AddQuad({0, 0}, {1, 1}, Color::White(), {0, 0}, {1, 1}, nullptr);
    list.AddQuad({1, 0}, {2, 1}, Color::Red(), {0, 0}, {1, 1}, nullptr);
    ASSERT_EQ(list.commands.size(), 1u);
    // Two quads of two triangles each give 2 * 6 = 12 indices in one command, as differing vertex
    // colours do not split it.
    EXPECT_EQ(list.commands[0].indexCount, 12u);
    list.AddQuad({0, 0}, {1, 1}, Color::White(), {0, 0}, {1, 1}, tex);
    EXPECT_EQ(list.commands.size(), 2u);
    list.PushClip({0, 0, 10, 10});
    list.PushClip({5, 5, 10, 10}); // nested clips intersect
    // The texture is the same as for the previous quad, so the clip alone forces the new command.
    list.AddQuad({0, 0}, {1, 1}, Color::White(), {0, 0}, {1, 1}, tex);
    ASSERT_EQ(list.commands.size(), 3u);
    EXPECT_TRUE(list.commands[2].hasClip);
    // The rectangles hold x, y, width and height: 0 to 10 and 5 to 15 overlap from 5 to 10, which
    // leaves a size of 5.
    EXPECT_EQ(list.commands[2].clipRect, glm::vec4(5, 5, 5, 5));
    list.PopClip();
    list.PopClip();
    EXPECT_EQ(list.vertices.size(), 16u);
    // Indices are relative to the added vertices and clamped to them.
    UIVertex v[3] = {};
    const uint32_t bad[3] = {0, 1, 7};
    list.AddTriangles(v, 3, bad, 3, nullptr);
    // Index 7 is past the three vertices, so it is clamped to 2 and then shifted by the 16
    // vertices already in the list, giving 18.
    EXPECT_EQ(list.indices.back(), 16u + 2u);
    size_t cap = list.vertices.capacity();
    list.Clear();
    EXPECT_TRUE(list.commands.empty());
    // Clear keeps the vertex storage, so refilling a list of the same size need not allocate it
    // again.
    EXPECT_EQ(list.vertices.capacity(), cap);
}
