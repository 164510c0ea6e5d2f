// The grid's polyline, its quads and joins, and the limits it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/ui/RectTransform.h"
#include "game/displays/RegisterDisplays.h"
#include "game/displays/UIGrid.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

class UIGridTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterDisplayTypes(); }

    UIGrid* MakeGrid(int rows, int columns, Vector2 size = {100, 100}, float thickness = 2,
                     Vector2 pivot = {0.5f, 0.5f}) {
        SceneObject* o = w.Create("Grid");
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        auto* g = o->AddComponent<UIGrid>();
        g->rows = rows;
        g->columns = columns;
        g->thickness = thickness;
        g->SetVerticesDirty();
        w.Step(1);
        return g;
    }

    static Vector2 P(const UIVertex& v) { return {v.position.x, v.position.y}; }

    testing_support::TestWorld w;
};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
}

} // namespace

TEST_F(UIGridTest, PolylineOfSmallGridsPointByPoint) {
    struct Case {
        int rows, columns;
        std::vector<Vector2> points;
    };
    const Case cases[] = {
        {1, 1, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {2, 2, {{0, 0}, {1, 0}, {1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 1}, {1, 1}, {0, 1},
                {0, 0}, {0, 1}, {0.5f, 1}, {0.5f, 1}, {0.5f, 0}, {1, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + "x" + std::to_string(c.columns));
        UIGrid* g = MakeGrid(c.rows, c.columns);
        g->GetMesh();
        ASSERT_EQ(g->PointsToDraw().size(), c.points.size());
        for (size_t k = 0; k < c.points.size(); ++k) EXPECT_EQ(g->PointsToDraw()[k], c.points[k]) << "point " << k;
        // One quad per line between points plus the two caps.
        EXPECT_EQ(g->Segments().size(), c.points.size() + 1);
    }
}

TEST_F(UIGridTest, PointCountFollowsRowsAndColumns) {
    struct Case {
        int rows, columns;
        size_t points;
    };
    // 3 (rows + columns) + 2, one more when rows is even.
    for (Case c : {Case{1, 1, 8}, Case{2, 2, 15}, Case{3, 2, 17}, Case{2, 3, 18}, Case{10, 10, 63}, Case{1, 7, 26}}) {
        UIGrid* g = MakeGrid(c.rows, c.columns);
        g->GetMesh();
        EXPECT_EQ(g->PointsToDraw().size(), c.points) << c.rows << "x" << c.columns;
        // The polyline ends in a corner of the unit square.
        Vector2 last = g->PointsToDraw().back();
        EXPECT_EQ(last, Vector2(1, c.columns % 2 == 0 ? 1 : 0));
    }
}

TEST_F(UIGridTest, RightAngleCornersAreMitredExactly) {
    // 1x1 grid, 100 x 100, centred: the bottom line runs (-50,-50) -> (50,-50),
    // then up to (50,50). With thickness 2 the mitre distance is 1.
    UIGrid* g = MakeGrid(1, 1);
    const UIMeshBuffer& m = g->GetMesh();
    const auto& s = g->Segments();
    ASSERT_EQ(s.size(), 9u);
    // Start cap: half a width before the first point, square.
    ExpectNear(P(s[0].UIVertex0), {-51, -51}, "cap outer start");
    ExpectNear(P(s[0].UIVertex1), {-51, -49}, "cap inner start");
    // The corner's inner and outer vertices are shared by both lines.
    ExpectNear(P(s[1].UIVertex2), {49, -49}, "bottom line inner corner");
    ExpectNear(P(s[1].UIVertex3), {51, -51}, "bottom line outer corner");
    ExpectNear(P(s[2].UIVertex0), {51, -51}, "right line outer corner");
    ExpectNear(P(s[2].UIVertex1), {49, -49}, "right line inner corner");
    // The collinear cap join is mitred too and keeps the line straight.
    ExpectNear(P(s[0].UIVertex2), {-50, -49}, "cap end");
    ExpectNear(P(s[1].UIVertex0), {-50, -51}, "line start");
    // Only the reversal at (0,0) -> (0,1) (angle 0) needs a join quad:
    // nine segment quads and one join quad.
    EXPECT_EQ(m.VertexCount(), 40u);
    EXPECT_EQ(m.TriangleCount(), 20u);
    // Quads are laid down in order: cap first, then the bottom line with its mitred end.
    ExpectNear(P(m.vertices[6]), {49, -49}, "mesh vertex 6");
    ExpectNear(P(m.vertices[7]), {51, -51}, "mesh vertex 7");
}

TEST_F(UIGridTest, QuadTrianglesUvsColourAndPlane) {
    UIGrid* g = MakeGrid(2, 3);
    g->SetColor(Color(0.3f, 0.5f, 0.7f, 0.2f));
    const UIMeshBuffer& m = g->GetMesh();
    ASSERT_EQ(m.VertexCount() % 4, 0u);
    ASSERT_EQ(m.indices.size(), m.VertexCount() / 4 * 6);
    for (uint32_t b = 0, q = 0; b < m.VertexCount(); b += 4, ++q) {
        const uint32_t* t = &m.indices[q * 6];
        EXPECT_EQ(std::vector<uint32_t>(t, t + 6), (std::vector<uint32_t>{b, b + 1, b + 2, b + 2, b + 3, b}));
    }
    const Color c8(77 / 255.0f, 128 / 255.0f, 179 / 255.0f, 51 / 255.0f);
    for (const UIVertex& v : m.vertices) {
        EXPECT_EQ(v.position.z, 0.0f);
        EXPECT_EQ(v.color, c8);
    }
    // The first quad is the start cap, the last the end cap: the line
    // texture's left half, its centre column and its right half.
    const Vector2 startUVs[4] = {{0, 0}, {0, 1}, {0.5f, 1}, {0.5f, 0}};
    const Vector2 middleUVs[4] = {{0.5f, 0}, {0.5f, 1}, {0.5f, 1}, {0.5f, 0}};
    const Vector2 endUVs[4] = {{0.5f, 0}, {0.5f, 1}, {1, 1}, {1, 0}};
    const size_t last = m.VertexCount() - 4;
    for (int n = 0; n < 4; ++n) {
        EXPECT_EQ(m.vertices[n].uv, startUVs[n]);
        EXPECT_EQ(m.vertices[4 + n].uv, middleUVs[n]);
        EXPECT_EQ(m.vertices[last + n].uv, endUVs[n]);
    }
}

TEST_F(UIGridTest, RepeatedPointsAndEmptyRectsBuildFiniteMeshes) {
    struct Case {
        const char* name;
        Vector2 size;
        float thickness;
    };
    for (Case c : {Case{"2x2 with repeated points", {100, 100}, 2}, Case{"empty rect", {0, 0}, 2},
                   Case{"zero width", {0, 80}, 2}, Case{"zero thickness", {100, 100}, 0}}) {
        SCOPED_TRACE(c.name);
        UIGrid* g = MakeGrid(2, 2, c.size, c.thickness);
        const UIMeshBuffer& m = g->GetMesh();
        EXPECT_GT(m.VertexCount(), 0u);
        for (const UIVertex& v : m.vertices)
            ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y)) << "vertex not finite";
    }
    // The 2x2 grid repeats (1, 0.5): that segment (index 3 counting the
    // start cap) has length zero, so its four vertices coincide.
    UIGrid* g = MakeGrid(2, 2);
    g->GetMesh();
    const UIGrid::Segment& z = g->Segments()[3];
    for (const UIVertex* v : {&z.UIVertex0, &z.UIVertex1, &z.UIVertex2, &z.UIVertex3})
        ExpectNear(P(*v), {50, 0}, "zero-length segment vertex");
}

TEST_F(UIGridTest, PointArrayIsReusedWhileItsLengthHolds) {
    UIGrid* g = MakeGrid(3, 3);
    g->GetMesh();
    const Vector2* first = g->PointsToDraw().data();
    g->rows = 5;
    g->columns = 1;
    g->SetVerticesDirty();
    g->GetMesh();
    // 3 (5 + 1) + 2 = 3 (3 + 3) + 2 = 20 points: same length, same storage.
    EXPECT_EQ(g->PointsToDraw().size(), 20u);
    EXPECT_EQ(g->PointsToDraw().data(), first);
    g->rows = 4;
    g->SetVerticesDirty();
    g->GetMesh();
    EXPECT_EQ(g->PointsToDraw().size(), 18u);
}

TEST_F(UIGridTest, RefusedGridsLogAndDrawNothing) {
    struct Case {
        int rows, columns;
        std::string error;
    };
    const Case cases[] = {
        {0, 4, "UIGrid needs at least one row and one column, got rows [0] and columns [4] - Cannot Draw"},
        {3, 0, "UIGrid needs at least one row and one column, got rows [3] and columns [0] - Cannot Draw"},
        {-1, 1, "UIGrid needs at least one row and one column, got rows [-1] and columns [1] - Cannot Draw"},
        {2, -7, "UIGrid needs at least one row and one column, got rows [2] and columns [-7] - Cannot Draw"},
        {1000000000, 1000000000,
         "UIGrid with rows [1000000000] and columns [1000000000] needs more than 64000 vertices - Cannot Draw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        UIGrid* g = MakeGrid(1, 1);
        LogCapture cap;
        g->rows = c.rows;
        g->columns = c.columns;
        g->SetVerticesDirty();
        const UIMeshBuffer& m = g->GetMesh();
        EXPECT_EQ(m.VertexCount(), 0u);
        EXPECT_EQ(m.indices.size(), 0u);
        EXPECT_EQ(cap.Errors(), std::vector<std::string>{c.error});
    }
}

TEST_F(UIGridTest, MeshOverTheVertexLimitIsDropped) {
    UIGrid* g = MakeGrid(1, 1);
    LogCapture cap;
    g->rows = 3000;
    g->columns = 3000;
    g->SetVerticesDirty();
    EXPECT_EQ(g->GetMesh().VertexCount(), 0u);
    EXPECT_EQ(g->GetMesh().indices.size(), 0u);
    ASSERT_EQ(cap.Errors().size(), 1u);
    const std::string e = cap.Errors()[0];
    const std::string head = "Max Verticies size is 64000, current mesh vertcies count is [";
    const std::string tail = "] - Cannot Draw";
    ASSERT_EQ(e.rfind(head, 0), 0u) << e;
    ASSERT_GT(e.size(), head.size() + tail.size());
    EXPECT_EQ(e.substr(e.size() - tail.size()), tail);
    EXPECT_GT(std::stol(e.substr(head.size())), 64000);

    // Back under the limit the grid draws again without an error.
    LogCapture again;
    g->rows = g->columns = 100;
    g->SetVerticesDirty();
    EXPECT_GT(g->GetMesh().VertexCount(), 0u);
    EXPECT_LE(g->GetMesh().VertexCount(), 64000u);
    EXPECT_TRUE(again.Errors().empty());
}
