#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace engine {
namespace {

TEST(RandomTest, IntRangeExcludesUpperBound) {
    Rng rng(7);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        ASSERT_EQ(rng.Range(0, 1), 0);
        int v = rng.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(rng.Range(5, 5), 5);
    EXPECT_EQ(rng.Range(5, 3), 5);
    for (int i = 0; i < 1000; ++i) ASSERT_LT(rng.Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    Rng rng(11);
    float lo = 2, hi = -1;
    for (int i = 0; i < 1000000; ++i) {
        float v = rng.Range(0.0f, 1.0f);
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        float s = rng.Range(0.7f, 0.1f); // reversed ends
        ASSERT_GE(s, 0.1f);
        ASSERT_LE(s, 0.7f);
    }
    EXPECT_LT(lo, 1e-5f);
    EXPECT_GT(hi, 1.0f - 1e-5f);
    EXPECT_EQ(rng.Range(3.0f, 3.0f), 3.0f);

    // The extreme raw draws map exactly onto the ends.
    EXPECT_EQ(Rng::ToUnitFloat(0u), 0.0f);
    EXPECT_EQ(Rng::ToUnitFloat(0xFFFFFFFFu), 1.0f);
    // States whose next output is all zeros / all ones (xorshift128 worked by hand).
    rng.SetState({0, 1, 0, 0});
    EXPECT_EQ(rng.Range(0.1f, 0.7f), 0.1f);
    rng.SetState({0, 1, 0, 0xFFFFE000u});
    EXPECT_EQ(rng.Range(0.1f, 0.7f), 0.7f);
}

TEST(RandomTest, SameSeedSameSequence) {
    // xorshift128 output for seed 1, computed independently; changing the
    // generator would silently change every recorded run.
    Rng pinned(1);
    EXPECT_EQ(pinned.NextUInt(), 0xdbfff5aau);
    EXPECT_EQ(pinned.NextUInt(), 0x8be31b0au);
    EXPECT_EQ(pinned.NextUInt(), 0xacd72a7au);

    Rng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        float va = a.Value();
        ASSERT_EQ(va, b.Value());
        differs |= va != c.Value();
    }
    EXPECT_TRUE(differs);

    // The global stream is the same generator, and its state can be replayed.
    Random::InitState(42);
    Rng local(42);
    for (int i = 0; i < 10; ++i) ASSERT_EQ(Random::Range(0, 1000), local.Range(0, 1000));
    Rng::State saved = Random::GetState();
    float first = Random::Value();
    Random::SetState(saved);
    EXPECT_EQ(Random::Value(), first);

    EXPECT_EQ(Rng().GetState(), Rng(Rng::DEFAULT_SEED).GetState());
    Rng zero;
    zero.SetState({});
    EXPECT_NE(zero.NextUInt(), 0u); // an all-zero state would stick at zero
}

TEST(RandomTest, GeometricDrawsStayOnTheirShapes) {
    Rng rng(3);
    Vector3 sphereSum(0), onSum(0), forwardSum(0);
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        Vector3 in = rng.InsideUnitSphere();
        ASSERT_LE(glm::length(in), 1.0f + 1e-6f);
        ASSERT_LE(glm::length(rng.InsideUnitCircle()), 1.0f + 1e-6f);
        Vector3 on = rng.OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        Quaternion q = rng.RotationUniform();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        sphereSum += in;
        onSum += on;
        forwardSum += q * Vector3(0, 0, 1);
    }
    // Centred: no direction is favoured.
    EXPECT_LT(glm::length(sphereSum / float(n)), 0.03f);
    EXPECT_LT(glm::length(onSum / float(n)), 0.03f);
    EXPECT_LT(glm::length(forwardSum / float(n)), 0.03f);
}

// The first values of the stream and of the shape helpers for one seed,
// computed once with every draw in its own statement (x, then y, then z).
// A compiler that evaluated the draws in another order, or a change of the
// mapping, gives other numbers: recorded runs would no longer replay.
TEST(RandomTest, PinnedValuesForAFixedSeed) {
    Rng rng(20240517u);
    const float ranges[] = {-3.84597015f, -2.87099075f, 2.93844318f, 6.9280858f};
    for (float expected : ranges) EXPECT_FLOAT_EQ(rng.Range(-10.0f, 10.0f), expected);
    const int ints[] = {455, 777, 279, -842};
    for (int expected : ints) EXPECT_EQ(rng.Range(-1000, 1000), expected);

    const Vector3 inside[] = {{-0.25765726f, -0.754002571f, 0.53498435f},
                              {-0.0721455812f, -0.494198531f, -0.258655995f},
                              {0.184182286f, 0.956677198f, -0.121585965f}};
    for (const Vector3& e : inside) {
        Vector3 p = rng.InsideUnitSphere();
        EXPECT_FLOAT_EQ(p.x, e.x);
        EXPECT_FLOAT_EQ(p.y, e.y);
        EXPECT_FLOAT_EQ(p.z, e.z);
    }
    const Vector2 circle[] = {{0.641194582f, 0.748070478f}, {0.0528079271f, 0.0650767088f}, {0.02676332f, 0.315622926f}};
    for (const Vector2& e : circle) {
        Vector2 p = rng.InsideUnitCircle();
        EXPECT_FLOAT_EQ(p.x, e.x);
        EXPECT_FLOAT_EQ(p.y, e.y);
    }
    const Vector3 on[] = {{0.0134961428f, -0.477487624f, -0.878534794f},
                          {-0.0146321571f, -0.706686258f, -0.707375765f}};
    for (const Vector3& e : on) {
        Vector3 p = rng.OnUnitSphere();
        EXPECT_NEAR(p.x, e.x, 1e-6f);
        EXPECT_NEAR(p.y, e.y, 1e-6f);
        EXPECT_NEAR(p.z, e.z, 1e-6f);
    }
    const Quaternion rot[] = {{0.25604713f, 0.339725465f, -0.725452363f, -0.541059494f},
                              {0.41566816f, -0.687609851f, -0.122094676f, -0.582671106f}}; // w, x, y, z
    for (const Quaternion& e : rot) {
        Quaternion q = rng.RotationUniform();
        EXPECT_NEAR(q.w, e.w, 1e-6f);
        EXPECT_NEAR(q.x, e.x, 1e-6f);
        EXPECT_NEAR(q.y, e.y, 1e-6f);
        EXPECT_NEAR(q.z, e.z, 1e-6f);
    }
    EXPECT_EQ(rng.NextUInt(), 854628812u);
}

} // namespace
} // namespace engine
