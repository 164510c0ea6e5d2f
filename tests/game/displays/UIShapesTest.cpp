// The frame, ring and view-cone meshes: vertex order, triangles, positions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/RectTransform.h"
#include "game/displays/RegisterDisplays.h"
#include "game/displays/UICircle.h"
#include "game/displays/UIRectangle.h"
#include "game/displays/UIView.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Checks the generated meshes of the frame, ring and view cone vertex by vertex, without
// rendering. Make builds a shape on a sized RectTransform, GetMesh hands over its buffer, and the
// Expect helpers compare positions, triangles, texture coordinates and colour. The meshes are runs
// of four-vertex quads, so a quad's first vertex b is a multiple of 4 and its six indices start at
// b / 4 * 6. Tests that change a shape's field afterwards call SetVerticesDirty before fetching
// the mesh again.
class UIShapesTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDisplayTypes(); }

    template <class T>
    T* Make(Vector2 size, float thickness = 2) {
        SceneObject* o = w.Create("Shape");
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta(size);
        T* g = o->AddComponent<T>();
        g->thickness = thickness;
        // thickness is a plain field, so writing it notifies nobody; the mesh has to be marked for
        // rebuilding by hand.
        g->SetVerticesDirty();
        w.Step(1);
        return g;
    }

    testing_support::TestWorld w;
};


void ExpectQuad(const UIMeshBuffer& m, size_t b, const std::vector<Vector2>& expected, const std::string& what) {
    // Reads vertices b to b + 3 unchecked, so b must be the start of an existing quad. The
    // tolerance absorbs float rounding in the shapes' trigonometry.
    for (size_t n = 0; n < 4; ++n) {
        EXPECT_NEAR(m.vertices[b + n].position.x, expected[n].x, 1e-3f) << what << " vertex " << n;
        EXPECT_NEAR(m.vertices[b + n].position.y, expected[n].y, 1e-3f) << what << " vertex " << n;
    }
}

// The triangles (b, b+2, b+1) and (b, b+3, b+2) of every quad.
void ExpectFanTriangles(const UIMeshBuffer& m) {
    // Fatal so that the loop can't read past the indices: 16 vertices need 16 / 4 * 6 = 24. It
    // leaves only this helper, and the calling test goes on.
    ASSERT_EQ(m.indices.size(), m.VertexCount() / 4 * 6);
    for (uint32_t b = 0, q = 0; b < m.VertexCount(); b += 4, ++q) {
        const uint32_t* t = &m.indices[q * 6];
        ASSERT_EQ(std::vector<uint32_t>(t, t + 6), (std::vector<uint32_t>{b, b + 2, b + 1, b, b + 3, b + 2}));
    }
}

void ExpectUvsColourAndPlane(const UIMeshBuffer& m, const Color& c8) {
    const Vector2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (size_t i = 0; i < m.VertexCount(); ++i) {
        EXPECT_EQ(m.vertices[i].uv, uvs[i % 4]);
        EXPECT_EQ(m.vertices[i].position.z, 0.0f);
        // Compared exactly, so c8 must already be rounded to 8-bit steps: 0.5 * 255 = 127.5
        // becomes 128 / 255, and 0.75 * 255 = 191.25 becomes 191 / 255.
        EXPECT_EQ(m.vertices[i].color, c8);
    }
}

} // namespace

TEST_F(UIShapesTest, RectangleFrameCornersAndSides) {
    UIRectangle* r = Make<UIRectangle>({100, 60});
    r->SetColor(Color(1.0f, 0.5f, 0.0f, 0.75f));
    const UIMeshBuffer& m = r->GetMesh();
    ASSERT_EQ(m.VertexCount(), 16u);
    EXPECT_EQ(m.TriangleCount(), 8u);
    // Bottom, right, top, left: each from the previous corner to the next.
    ExpectQuad(m, 0, {{-50, -30}, {50, -30}, {48, -28}, {-48, -28}}, "bottom");
    // Outer edge first, then the inner edge backwards. The inner corners lie one thickness in on
    // both axes, (50 - 2, 30 - 2) = (48, 28), so neighbouring sides meet along a diagonal without
    // overlapping.
    ExpectQuad(m, 4, {{50, -30}, {50, 30}, {48, 28}, {48, -28}}, "right");
    ExpectQuad(m, 8, {{50, 30}, {-50, 30}, {-48, 28}, {48, 28}}, "top");
    ExpectQuad(m, 12, {{-50, 30}, {-50, -30}, {-48, -28}, {-48, 28}}, "left");
    ExpectFanTriangles(m);
    ExpectUvsColourAndPlane(m, Color(1.0f, 128 / 255.0f, 0.0f, 191 / 255.0f));
}

TEST_F(UIShapesTest, RectangleThicknessFollowsTheField) {
    UIRectangle* r = Make<UIRectangle>({100, 60}, 10);
    // The outer edge stays on the rect while the inner one moves: 50 - 10 = 40 and 30 - 10 = 20
    // here, 45 and 25 once the thickness is 5.
    ExpectQuad(r->GetMesh(), 0, {{-50, -30}, {50, -30}, {40, -20}, {-40, -20}}, "bottom");
    r->thickness = 5;
    r->SetVerticesDirty();
    ExpectQuad(r->GetMesh(), 0, {{-50, -30}, {50, -30}, {45, -25}, {-45, -25}}, "bottom after change");
}

TEST_F(UIShapesTest, CircleIsARingOfOneDegreeSteps) {
    // Only the width counts: a 100 x 40 rect still gives radius 50.
    for (Vector2 size : {Vector2(100, 100), Vector2(100, 40)}) {
        SCOPED_TRACE(size.y);
        UICircle* c = Make<UICircle>(size);
        const UIMeshBuffer& m = c->GetMesh();
        // 360 steps of one quad each: 360 * 4 = 1440 vertices and 360 * 2 = 720 triangles.
        ASSERT_EQ(m.VertexCount(), 1440u);
        EXPECT_EQ(m.TriangleCount(), 720u);
        // The ring starts at its leftmost point and turns towards negative y, one degree (0.01745
        // rad) per quad.
        ExpectQuad(m, 0,
                   {{-50, 0},
                    {-50 * std::cos(0.0174532924f), -50 * std::sin(0.0174532924f)},
                    {-48 * std::cos(0.0174532924f), -48 * std::sin(0.0174532924f)},
                    {-48, 0}},
                   "first step");
        for (size_t i = 0; i < m.VertexCount(); ++i) {
            float radius = std::hypot(m.vertices[i].position.x, m.vertices[i].position.y);
            // In each quad the first two vertices lie on the outer radius and the last two on the
            // inner one, 50 - 2 = 48.
            EXPECT_NEAR(radius, (i % 4 == 0 || i % 4 == 1) ? 50.0f : 48.0f, 1e-3f) << "vertex " << i;
        }
        // The last step closes the ring where the first began.
        EXPECT_NEAR(m.vertices[1437].position.x, -50, 1e-3f);
        // Vertex 1437 = 359 * 4 + 1 is the outer end of the last quad.
        EXPECT_NEAR(m.vertices[1437].position.y, 0, 1e-3f);
        ExpectFanTriangles(m);
        ExpectUvsColourAndPlane(m, Color::White());
    }
}

TEST_F(UIShapesTest, ViewConeOfNinetyDegrees) {
    UIView* v = Make<UIView>({100, 100});
    v->viewAngle = 90;
    // Make has already stepped the world with the initial angle, so the new one needs its own
    // rebuild request.
    v->SetVerticesDirty();
    const UIMeshBuffer& m = v->GetMesh();
    ASSERT_EQ(m.VertexCount(), 8u);
    EXPECT_EQ(m.TriangleCount(), 4u);
    const float k = std::sqrt(2.0f); // ht / sin 45 = ht / cos 45 with ht = 1
    // Half of 90 degrees puts the centre line's end at x = 50 * tan 45 = 50 on the rect's top
    // edge. The half width of 1 measures 1 / cos 45 = 1.414 along x there, and 1 / sin 45 along y
    // at the apex.
    ExpectQuad(m, 0, {{50 + k, 50}, {0, -k}, {0, k}, {50 - k, 50}}, "right line");
    // Both lines use the same two apex vertices, (0, -k) and (0, k), which closes the tip without
    // a join quad.
    ExpectQuad(m, 4, {{0, -k}, {-50 - k, 50}, {-50 + k, 50}, {0, k}}, "left line");
    // Quad triangles (b, b+1, b+2) and (b+2, b+3, b).
    EXPECT_EQ(m.indices, (std::vector<uint32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
    ExpectUvsColourAndPlane(m, Color::White());
}

TEST_F(UIShapesTest, ViewConeOutsideItsAngleRangeIsRefused) {
    UIView* v = Make<UIView>({100, 100});
    EXPECT_EQ(v->GetMesh().VertexCount(), 8u); // initial 60 degrees draws
    struct Case {
        float angle;
        std::string error;
    };
    const Case cases[] = {
        {0, "UIView viewAngle must be between 0 and 180 degrees, got [0] - Cannot Draw"},
        {180, "UIView viewAngle must be between 0 and 180 degrees, got [180] - Cannot Draw"},
        {-30, "UIView viewAngle must be between 0 and 180 degrees, got [-30] - Cannot Draw"},
        {270, "UIView viewAngle must be between 0 and 180 degrees, got [270] - Cannot Draw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // A fresh capture for each case, so the list compared below holds just this angle's
        // message and a second one would fail the test.
        LogCapture cap;
        v->viewAngle = c.angle;
        v->SetVerticesDirty();
        EXPECT_EQ(v->GetMesh().VertexCount(), 0u);
        EXPECT_EQ(cap.Errors(), std::vector<std::string>{c.error});
    }
    LogCapture cap;
    // NaN compares false with both limits, so a range check written as "too small or too large"
    // would let it through. Only the number of messages is checked, as the printed form of NaN can
    // vary.
    v->viewAngle = std::numeric_limits<float>::quiet_NaN();
    v->SetVerticesDirty();
    EXPECT_EQ(v->GetMesh().VertexCount(), 0u);
    EXPECT_EQ(cap.Errors().size(), 1u);
    // Just inside the range every vertex is finite.
    for (float a : {0.5f, 179.5f}) {
        // The same view draws again after the refusals. At 179.5 degrees the factor 1 / cos 89.75
        // is about 229, large but finite; at 180 the cosine would reach zero.
        v->viewAngle = a;
        v->SetVerticesDirty();
        const UIMeshBuffer& m = v->GetMesh();
        ASSERT_EQ(m.VertexCount(), 8u);
        for (const UIVertex& x : m.vertices) EXPECT_TRUE(std::isfinite(x.position.x) && std::isfinite(x.position.y));
    }
}

TEST_F(UIShapesTest, GraphicsComeFromSceneDataByName) {
    for (const char* name : {"UIGrid", "UIRectangle", "UICircle", "UIView"}) {
        std::unique_ptr<Component> c = TypeRegistry::Create(name);
        // Fatal, since the next line calls through the pointer.
        ASSERT_NE(c, nullptr) << name;
        EXPECT_STREQ(c->TypeName(), name);
    }
}
