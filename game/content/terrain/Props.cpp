/*
 * Models small scenery props whose proportions scale with one size parameter. Each function builds
 * its prop around the origin in a kit of its own, then appends it to the caller's kit through the
 * `at` matrix, so many props can gather in one mesh. A painter applies to the shapes added after
 * it is set, which fixes the order of the calls. Where a painter reads n.y, faces turned upwards
 * come out lighter.
 */
#include "game/content/terrain/Props.h"

#include <cmath>

#include "engine/math/Random.h"

namespace content {

void AddPine(MeshKit& kit, const Matrix4& at, float h, const Color& leaves) {
    // Trees are seen from above and from afar, in their tens of thousands:
    // the faces nobody sees (trunk ends, cone undersides) are left out.
    MeshKit t;
    t.SetPainter(SolidPaint(Hex(0x4A3626)));
    float r = h * 0.06f;
    auto trunk = [r](float y) { return Ring({0, y, 0}, {r, 0, 0}, {0, 0, r}, 4); };
    t.Loft({trunk(0.0f), trunk(h * 0.3f)}, {Vector3(0, 0, 0), Vector3(0, h * 0.3f, 0)}, false, false);
    // Two stacked cones of needles.
    for (int layer = 0; layer < 2; ++layer) {
        // For a 10 m pine the lower cone spans 1.8 to 7.2 m and the upper one 5.4 to 10 m, so they
        // overlap, and the open trunk top at 3 m stays hidden.
        float base = h * (0.18f + 0.36f * layer), top = h * (layer == 0 ? 0.72f : 1.0f);
        float rad = h * (layer == 0 ? 0.3f : 0.22f);
        t.SetPainter([leaves, layer](const Vector3&, const Vector3& n) {
            return Shade(leaves, (layer == 0 ? 0.9f : 1.05f) * (0.85f + 0.25f * n.y));
        });
        auto ring = Ring({0, base, 0}, {rad, 0, 0}, {0, 0, rad}, 5);
        t.Cone(ring, {0, top, 0}, {0, base + (top - base) * 0.3f, 0});
    }
    kit.Append(t, at);
}

// Takes 15 draws from the caller's generator, two for each ring corner and three for the top, so
// changing that number shifts whatever is drawn from it next.
void AddBoulder(MeshKit& kit, const Matrix4& at, float s, const Color& c, engine::Rng& rng) {
    MeshKit t;
    t.SetPainter([c](const Vector3&, const Vector3& n) { return Shade(c, 0.85f + 0.2f * n.y); });
    // A squashed, jittered octahedron-ish lump.
    std::vector<Vector3> ring;
    for (int i = 0; i < 6; ++i) {
        float a = float(i) / 6.0f * 6.2831853f;
        float r = s * rng.Range(0.4f, 0.6f);
        ring.push_back({std::cos(a) * r, s * rng.Range(0.2f, 0.35f), std::sin(a) * r});
    }
    // The braces guarantee that the three draws run left to right; constructor parentheses would
    // leave their order to the compiler.
    Vector3 top{s * rng.Range(-0.1f, 0.1f), s * rng.Range(0.55f, 0.8f), s * rng.Range(-0.1f, 0.1f)}; // drawn x, y, z
    Vector3 inside(0, s * 0.3f, 0);
    t.Cone(ring, top, inside);
    // The lower tip lies 0.2s below the origin, which sinks the lump into level ground.
    t.Cone(ring, {0, -s * 0.2f, 0}, inside);
    kit.Append(t, at);
}

void AddChalet(MeshKit& kit, const Matrix4& at, float w, const Color& walls, const Color& roof) {
    MeshKit t;
    // A width of 10 m gives a depth of 13 m, walls 6 m high, eaves at 5.4 m and a ridge at 10.5 m.
    float d = w * 1.3f, h = w * 0.6f;
    t.SetPainter(SolidPaint(walls));
    t.Box({-w * 0.5f, 0, -d * 0.5f}, {w * 0.5f, h, d * 0.5f});
    t.SetPainter([roof](const Vector3&, const Vector3& n) { return Shade(roof, 0.8f + 0.3f * n.y); });
    float o = w * 0.12f, ridge = h + w * 0.45f;
    Vector3 a(-w * 0.5f - o, h - o * 0.5f, -d * 0.5f - o), b(w * 0.5f + o, h - o * 0.5f, -d * 0.5f - o);
    Vector3 c(w * 0.5f + o, h - o * 0.5f, d * 0.5f + o), e(-w * 0.5f - o, h - o * 0.5f, d * 0.5f + o);
    Vector3 r0(0, ridge, -d * 0.5f - o), r1(0, ridge, d * 0.5f + o);
    Vector3 inside(0, h * 0.8f, 0);
    t.Quad(a, r0, r1, e, inside);
    t.Quad(b, r0, r1, c, inside);
    t.SetPainter(SolidPaint(walls));
    t.Tri(a, b, r0, inside);
    t.Tri(e, c, r1, inside);
    kit.Append(t, at);
}

void AddAdobe(MeshKit& kit, const Matrix4& at, float w, const Color& walls) {
    MeshKit t;
    t.SetPainter([walls](const Vector3&, const Vector3& n) { return Shade(walls, 0.9f + 0.12f * n.y); });
    t.Box({-w * 0.5f, 0, -w * 0.4f}, {w * 0.5f, w * 0.45f, w * 0.4f});
    // The upper storey starts exactly at the lower roof, 0.45w, and sits off centre along x.
    t.Box({-w * 0.2f, w * 0.45f, -w * 0.25f}, {w * 0.35f, w * 0.75f, w * 0.25f});
    kit.Append(t, at);
}

void AddMast(MeshKit& kit, const Matrix4& at, float h) {
    MeshKit t;
    t.SetPainter(SolidPaint(Hex(0xB8BCC0)));
    float r = std::max(0.4f, h * 0.012f);
    t.Box({-r, 0, -r}, {r, h, r});
    // Red and white bands for scale from the air.
    t.SetPainter(SolidPaint(Hex(0xC03020)));
    // Bands cover the second and fourth fifths of the height; being 10% wider than the mast, they
    // stay clear of its faces.
    for (int i = 1; i < 5; i += 2) t.Box({-r * 1.1f, h * i / 5.0f, -r * 1.1f}, {r * 1.1f, h * (i + 1) / 5.0f, r * 1.1f});
    t.SetPainter(SolidPaint(Hex(0x8A8E92)));
    t.Box({-h * 0.08f, 0, -h * 0.08f}, {h * 0.08f, h * 0.04f, h * 0.08f});
    kit.Append(t, at);
}

} // namespace content
