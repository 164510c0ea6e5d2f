/*
 * Checks UI graphics from the geometry of a single element up to the canvas draw list. The fill
 * tests call the geometry function directly and measure the resulting triangles, so they need no
 * world. The others build elements on the fixture's canvas, and most of them step the world and
 * then read the canvas's list, whose vertices are in screen coordinates with the canvas centre at
 * (640, 360). A small custom graphic counts how often its mesh is rebuilt, which separates a real
 * rebuild from a mere move.
 */
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIMeshGraphic.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using ui_test::UIWorld;

namespace {

// Sums half the absolute cross product of two edges per index triple, so winding does not matter
// and an empty mesh gives 0. Overlapping triangles count twice, which lets a comparison with the
// rect's area reveal overlaps as well as gaps.
float Area(const UIMeshBuffer& m) {
    float a = 0.0f;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vector2 p0(m.vertices[m.indices[i]].position), p1(m.vertices[m.indices[i + 1]].position),
            p2(m.vertices[m.indices[i + 2]].position);
        Vector2 e1 = p1 - p0, e2 = p2 - p0;
        a += std::fabs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
    }
    return a;
}

// The meaning of origin depends on the method: for a horizontal fill 0 is the left and 1 the right
// edge, for a vertical one 1 is the top, and for a full radial one 0 is the bottom and 1 the left.
struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    float expectFraction; // of the rect's area
};

// A triangle of its own, as the tactical displays' line graphics do.
class TriangleGraphic : public UIMeshGraphic {
public:
    // A plain field: changing it does not mark the mesh dirty, so a test must call
    // SetVerticesDirty itself.
    float height = 10.0f;
    int populateCalls = 0;

protected:
    // Positions are relative to the element's own origin; the canvas adds the screen position
    // later. The indices 0, 1, 2 count from the start of the buffer, so it must be empty on entry.
    void OnPopulateMesh(UIMeshBuffer& vh) override {
        ++populateCalls;
        vh.AddVert({0, 0, 0}, GetColor(), {0, 0});
        vh.AddVert({10, 0, 0}, GetColor(), {1, 0});
        vh.AddVert({0, height, 0}, GetColor(), {0, 1});
        vh.AddTriangle(0, 1, 2);
    }
};

class GraphicsTest : public UIWorld {};

} // namespace

TEST(ImageFillTest, FilledGeometryCoversTheExpectedShare) {
    const FillCase cases[] = {
        {"horizontal half", FillMethod::Horizontal, 0, true, 0.5f, 0.5f},
        {"horizontal from the right", FillMethod::Horizontal, 1, true, 0.25f, 0.25f},
        {"vertical from the top", FillMethod::Vertical, 1, true, 0.75f, 0.75f},
        {"radial 360 quarter", FillMethod::Radial360, 0, true, 0.25f, 0.25f},
        {"radial 360 quarter ccw from the left", FillMethod::Radial360, 1, false, 0.25f, 0.25f},
        {"radial 360 full", FillMethod::Radial360, 2, true, 1.0f, 1.0f},
        {"radial 360 eighth", FillMethod::Radial360, 0, true, 0.125f, 0.125f},
        {"radial 180 half", FillMethod::Radial180, 0, true, 0.5f, 0.5f},
        {"radial 90 half", FillMethod::Radial90, 0, true, 0.5f, 0.5f},
        {"radial 90 full from top-right", FillMethod::Radial90, 2, false, 1.0f, 1.0f},
        {"nothing", FillMethod::Radial360, 0, true, 0.0f, 0.0f},
        {"nothing horizontal", FillMethod::Horizontal, 0, true, 0.0f, 0.0f},
    };
    // The rect is twice as wide as high, which shows that radial fills sweep by share of the rect
    // and not by true angle. An eighth must cover 0.125 * 20000 = 2500, half a quadrant cut along
    // its diagonal, while a true 45 degree wedge from the centre would cover only 1250.
    const Rect r(-100, -50, 200, 100);
    for (const FillCase& c : cases) {
        UIMeshBuffer m;
        ui::FillGeometry(m, r, {0, 0}, {1, 1}, Color::White(), c.method, c.origin, c.amount, c.clockwise);
        EXPECT_NEAR(Area(m), c.expectFraction * 200 * 100, 1.0f) << c.name;
        // Zero area could also come from collapsed triangles; an empty fill must emit no vertices
        // at all.
        if (c.amount == 0.0f) {
            EXPECT_EQ(m.VertexCount(), 0u) << c.name;
        }
        // The right area could still lie in the wrong place, so each vertex is also held inside
        // the rect.
        for (const UIVertex& v : m.vertices) {
            EXPECT_TRUE(r.Contains(Vector2(v.position))) << c.name;
            // uvs follow positions over the rect
            EXPECT_NEAR(v.uv.x, (v.position.x + 100) / 200, 1e-4f) << c.name;
        }
    }
}

// Area alone cannot tell the left half from the right, so this test pins down which part is
// filled.
TEST(ImageFillTest, HalfHorizontalFillIsTheLeftHalfAndQuarterRadialIsTheBottomLeftQuadrant) {
    UIMeshBuffer m;
    ui::FillGeometry(m, Rect(0, 0, 200, 100), {0, 0}, {1, 1}, Color::White(), FillMethod::Horizontal, 0, 0.5f, true);
    float maxX = 0;
    for (const UIVertex& v : m.vertices) maxX = std::max(maxX, v.position.x);
    EXPECT_FLOAT_EQ(maxX, 100.0f);

    // Clockwise from the bottom, a quarter turn sweeps the bottom-left quadrant.
    m.Clear();
    ui::FillGeometry(m, Rect(0, 0, 100, 100), {0, 0}, {1, 1}, Color::White(), FillMethod::Radial360, 0, 0.25f, true);
    // The square's centre is (50, 50), so staying at or below it on both axes means the
    // bottom-left quadrant. The small slack absorbs rounding.
    for (const UIVertex& v : m.vertices) {
        EXPECT_LE(v.position.x, 50.0f + 1e-3f);
        EXPECT_LE(v.position.y, 50.0f + 1e-3f);
    }
}

TEST_F(GraphicsTest, SlicedImageKeepsBordersAndStretchesTheMiddle) {
    auto tex = Texture::Create(32, 32, nullptr);
    auto sprite = Sprite::Create(tex, Rect(0, 0, 32, 32), {0.5f, 0.5f}, {8, 8, 8, 8});
    Image* img = ImageElement("Sliced", nullptr, {200, 100});
    img->SetSprite(sprite);
    img->SetType(ImageType::Sliced);
    // No step has run, so the mesh has to be ready when asked for.
    const UIMeshBuffer& m = img->GetMesh();
    ASSERT_EQ(m.VertexCount(), 36u); // nine quads
    // Bottom-left corner quad: 8x8 units with the sprite's corner uvs.
    EXPECT_EQ(Vector2(m.vertices[2].position), Vector2(-92, -42));
    // The border is 8 of the texture's 32 pixels, and 8 / 32 = 0.25. Vertex 2 is the quad's inner
    // corner, 8 units in from (-100, -50).
    EXPECT_EQ(m.vertices[2].uv, Vector2(0.25f, 0.25f));
    EXPECT_NEAR(Area(m), 200 * 100, 1e-2f);
}

TEST_F(GraphicsTest, CustomMeshReachesTheDrawListAndIsRebuiltOnlyWhenDirty) {
    RectTransform* rt = Element("Tri", nullptr, {100, 100}, {100, 50});
    auto* tri = rt->GetObject()->AddComponent<TriangleGraphic>();
    tri->SetColor(Color(1, 0, 0, 1));
    w.Step();
    // Held by reference, so the checks after later steps see the list's new contents.
    const DrawList2D& list = canvas->GetDrawList();
    ASSERT_EQ(list.vertices.size(), 3u);
    ASSERT_EQ(list.indices.size(), 3u);
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.vertices[1].position, Vector3(640 + 100 + 10, 360 + 50, 0));
    EXPECT_EQ(list.vertices[2].position, Vector3(640 + 100, 360 + 50 + 10, 0));
    EXPECT_EQ(list.vertices[0].color, Color(1, 0, 0, 1));

    const UIVertex* storage = list.vertices.data();
    w.Step(5);
    EXPECT_EQ(tri->populateCalls, 1); // still: cached
    EXPECT_EQ(list.vertices.data(), storage); // and the list reuses its memory
    tri->height = 20.0f;
    tri->SetVerticesDirty();
    w.Step();
    EXPECT_EQ(tri->populateCalls, 2);
    EXPECT_EQ(list.vertices[2].position.y, 360 + 50 + 20);
    rt->SetSizeDelta({50, 50}); // a new rect rebuilds too
    w.Step();
    EXPECT_EQ(tri->populateCalls, 3);
    // Moving the element moves the drawn vertices without a rebuild.
    rt->SetAnchoredPosition({0, 0});
    w.Step();
    EXPECT_EQ(tri->populateCalls, 3);
    EXPECT_EQ(list.vertices[0].position, Vector3(640, 360, 0));
}

TEST_F(GraphicsTest, HierarchyOrderGroupAlphaTintsAndInactiveObjects) {
    Image* parent = ImageElement("Parent", nullptr, {200, 200});
    Image* child = ImageElement("Child", parent->GetObject(), {50, 50});
    Image* hidden = ImageElement("Hidden", nullptr, {10, 10});
    parent->SetColor(Color(1, 1, 1, 1));
    child->SetColor(Color(0, 1, 0, 0.5f));
    hidden->GetObject()->SetActive(false);
    auto* group = parent->GetObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    child->SetTint(Color(0.5f, 0.5f, 0.5f, 1));
    w.Step();
    const DrawList2D& list = canvas->GetDrawList();
    ASSERT_EQ(list.vertices.size(), 8u); // parent first, then child on top; the hidden one not at all
    EXPECT_EQ(list.vertices[0].position.x, 640 - 100);
    EXPECT_EQ(list.vertices[4].position.x, 640 - 25);
    EXPECT_FLOAT_EQ(list.vertices[0].color.a, 0.5f);
    // The child's own alpha 0.5 times the parent group's 0.5. Green is 1 * 0.5 from the tint
    // alone, so alpha is not multiplied into the colour.
    EXPECT_FLOAT_EQ(list.vertices[4].color.a, 0.25f);
    EXPECT_FLOAT_EQ(list.vertices[4].color.g, 0.5f);
    EXPECT_EQ(list.commands.size(), 1u); // same (white) texture: one command
}

TEST_F(GraphicsTest, TexturesSplitCommandsAndMasksClip) {
    auto texture = RenderTexture::Create(64, 64);
    RawImage* raw = Element("Raw", nullptr, {100, 100})->GetObject()->AddComponent<RawImage>();
    raw->SetTexture(texture);
    raw->SetUvRect(Rect(0.5f, 0, 0.5f, 1));
    // The mask element has no graphic, so it adds no command; it only clips the larger child,
    // which would otherwise spill past it on every side.
    RectTransform* mask = Element("Mask", nullptr, {100, 50}, {0, 200});
    mask->GetObject()->AddComponent<RectMask2D>();
    ImageElement("Masked", mask->GetObject(), {300, 300});
    w.Step();
    const DrawList2D& list = canvas->GetDrawList();
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_EQ(list.commands[0].texture, texture);
    EXPECT_EQ(list.vertices[0].uv, Vector2(0.5f, 0));
    EXPECT_FALSE(list.commands[0].hasClip);
    EXPECT_TRUE(list.commands[1].hasClip);
    // The clip is x, y, width, height in screen coordinates: the mask's lower left corner is (590,
    // 535).
    EXPECT_EQ(list.commands[1].clipRect, glm::vec4(640 - 50, 360 + 200 - 25, 100, 50));
}
