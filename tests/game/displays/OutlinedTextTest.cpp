// The outlined HUD label: the glyphs drawn eight times around themselves in
// the outline colour, under the glyphs as a plain label draws them.

#include <gtest/gtest.h>

#include <type_traits>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/UIElements.h"
#include "engine/ui/UIModule.h"
#include "game/displays/OutlinedText.h"
#include "game/displays/RegisterDisplays.h"
#include "tests/support/TestWorld.h"

namespace {

// Lays out three labels with the same text, size and colour on one canvas, steps the world once so
// that their meshes are built, and compares the vertices. The plain label is the reference: the
// outlined one must hold eight shifted copies of it followed by an exact copy, and the one with
// zero width just the exact copy. The comparison works by vertex index, so it relies on each copy
// keeping the plain label's vertex order.
TEST(OutlinedText, DrawsTheOutlineUnderThePlainGlyphs) {
    RegisterDisplayTypes();
    testing_support::TestWorld w;
    engine::Screen::SetSize(1280, 720);
    engine::InstallUIModule();
    engine::SceneObject* canvas = w.Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    // The generic lambda takes either label type. The outline call sits under if constexpr, so it
    // is not compiled for engine::Text, where the width goes unused.
    auto make = [&](auto* text, float width) {
        text->SetText("KM/H");
        text->SetFontSize(20);
        text->SetColor(engine::Color(0.4f, 1.0f, 0.5f, 0.8f));
        if constexpr (std::is_same_v<std::remove_pointer_t<decltype(text)>, OutlinedText>)
            text->SetOutline(engine::Color(0, 0, 0, 0.5f), width);
        return text;
    };
    auto element = [&](const char* name) {
        // Each label gets the same anchor and size, so their vertex positions can be compared
        // directly.
        return engine::CreateUIElement(w.Scene(), name, canvas, 5, {120, 30})->GetObject();
    };
    engine::Text* plain = make(element("Plain")->AddComponent<engine::Text>(), 0.0f);
    OutlinedText* outlined = make(element("Outlined")->AddComponent<OutlinedText>(), 2.0f);
    OutlinedText* bare = make(element("Bare")->AddComponent<OutlinedText>(), 0.0f);
    w.Step(1);

    const engine::UIMeshBuffer& p = plain->GetMesh();
    const engine::UIMeshBuffer& o = outlined->GetMesh();
    ASSERT_GT(p.VertexCount(), 0u);
    ASSERT_EQ(o.VertexCount(), 9 * p.VertexCount());
    EXPECT_EQ(o.indices.size(), 9 * p.indices.size());
    const size_t n = p.VertexCount();
    for (size_t i = 0; i < 8 * n; ++i) {
        // The outline's alpha is multiplied by the text's own, 0.5 * 0.8 = 0.4, so a faded label
        // fades its outline too.
        EXPECT_EQ(o.vertices[i].color, engine::Color(0, 0, 0, 0.5f * 0.8f)) << i;
        const engine::Vector3 d = o.vertices[i].position - p.vertices[i % n].position;
        EXPECT_NEAR(glm::length(d), 2.0f, 1e-3f) << i;
    }
    // The plain glyphs must come last, since later triangles are drawn over earlier ones.
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(o.vertices[8 * n + i].position, p.vertices[i].position);
        EXPECT_EQ(o.vertices[8 * n + i].color, p.vertices[i].color);
    }
    // Each copy's indices must be shifted to its own vertices and stay inside the buffer.
    for (uint32_t index : o.indices) EXPECT_LT(index, o.VertexCount());
    EXPECT_EQ(bare->GetMesh().VertexCount(), n); // no width, no outline
}

} // namespace
