/*
 * Builds the weapon meshes in code and assembles them into small object trees. Meshes and
 * materials are created on first use and kept in statics, so models of one type share them, while
 * the scene objects are new on every call. The missile dimensions feed the mesh, the marker points
 * and the hanging offset alike, which keeps these three in step. Models lie along z with the nose
 * at the positive end.
 */
#include "game/content/weapons/WeaponModels.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/MeshKit.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/PartNames.h"

namespace content {

namespace {

// Sets `count` blades evenly round the z axis, from radius r out to r + span. The rear edge is
// straight at z0, while the front edge sweeps back from z1 at the root to 45% of the chord at the
// tip. With four blades, a roll of 45 degrees puts them at 45, 135, 225 and 315, an X seen from
// behind.
void Fins(MeshKit& kit, float z0, float z1, float r, float span, int count, float rollDeg) {
    for (int k = 0; k < count; ++k) {
        float a = (rollDeg + 360.0f * k / count) * 0.01745329f;
        Vector3 out(std::sin(a), std::cos(a), 0.0f), side(std::cos(a), -std::sin(a), 0.0f);
        Vector3 r0 = out * r, r1 = out * (r + span);
        float t = 0.012f;
        Vector3 a0 = r0 + Vector3(0, 0, z1), a1 = r0 + Vector3(0, 0, z0), b1 = r1 + Vector3(0, 0, z0),
                b0 = r1 + Vector3(0, 0, z0 + (z1 - z0) * 0.45f);
        // The blade's middle serves as the inner point for both faces, so they turn away from each
        // other. They lie 24 mm apart, and the thin edges between them are left open.
        Vector3 inside = (a0 + a1 + b0 + b1) * 0.25f;
        kit.Quad(a0 + side * t, a1 + side * t, b1 + side * t, b0 + side * t, inside);
        kit.Quad(a0 - side * t, a1 - side * t, b1 - side * t, b0 - side * t, inside);
    }
}

// Makes a body centred on the origin, reaching exactly half the length each way; the marker points
// in BuildMissileModel depend on that.
std::shared_ptr<engine::Mesh> MakeMissile(MissileKind kind) {
    MissileDimensions d = GetMissileDimensions(kind);
    float L = d.length, r = d.radius;
    MeshKit kit;
    Color body = kind == MissileKind::General ? Hex(0xE4E6E8) : Hex(0xD0D4D8);
    Color band = kind == MissileKind::General ? Hex(0xC8A020) : Hex(0x3A5F8C);
    float zt = -L * 0.5f, zn = L * 0.5f;
    kit.SetPainter([=](const Vector3& c, const Vector3&) {
        if (c.z > zn - L * 0.12f) return Hex(0x5A5E62); // seeker dome
        if (c.z > zn - L * 0.2f && c.z < zn - L * 0.16f) return band;
        return body;
    });
    std::vector<std::vector<Vector3>> rings;
    std::vector<Vector3> centres;
    // The tail ring is slightly narrower, full radius starts 5 cm ahead of it, and the nose tapers
    // to 0.7r before the closing cone.
    const float zs[] = {zt, zt + 0.05f, zn - L * 0.14f, zn - L * 0.06f};
    const float rs[] = {r * 0.85f, r, r, r * 0.7f};
    for (int i = 0; i < 4; ++i) {
        rings.push_back(SuperEllipseRing(zs[i], 0, 0, rs[i], rs[i], 2.0f, 8));
        centres.push_back({0, 0, zs[i]});
    }
    // Both ends are left open here because the cone closes the nose and the dark cap closes the
    // tail.
    kit.Loft(rings, centres, false, false);
    // The inner point must lie behind the ring at zn - 0.06L for the cone to face outwards; zn -
    // 0.1L does.
    kit.Cone(rings.back(), {0, 0, zn}, {0, 0, zn - L * 0.1f});
    kit.SetPainter(SolidPaint(Hex(0x2A2A2C)));
    kit.Cap(rings.front(), centres[1]);
    kit.SetPainter(SolidPaint(Shade(body, 0.85f)));
    Fins(kit, zt + 0.02f, zt + L * 0.16f, r, r * (kind == MissileKind::General ? 1.6f : 1.3f), 4, 45.0f);
    // The second set of fins tells the kinds apart: short ones near the nose for the general
    // missile, long low ones around the middle for the special one.
    if (kind == MissileKind::General) Fins(kit, zn - L * 0.3f, zn - L * 0.22f, r, r * 0.9f, 4, 45.0f);
    else Fins(kit, -L * 0.1f, L * 0.12f, r, r * 0.6f, 4, 45.0f);
    auto m = kit.Build();
    m->SetAssetPath(kind == MissileKind::General ? "Generated/Weapons/GeneralMissile" : "Generated/Weapons/SpecialMissile");
    return m;
}

engine::SceneObject* MeshObject(engine::Scene& scene, const std::string& name, engine::SceneObject* parent,
                                std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> mat) {
    engine::SceneObject* o = scene.CreateObject(name, parent);
    auto* mr = o->AddComponent<engine::MeshRenderer>();
    mr->mesh = std::move(mesh);
    mr->SetMaterial(std::move(mat));
    return o;
}

} // namespace

// Values are length, then radius, in metres. Change them here only, since the mesh, nose, tail and
// attach positions are all derived from them.
MissileDimensions GetMissileDimensions(MissileKind kind) {
    return kind == MissileKind::General ? MissileDimensions{2.9f, 0.065f} : MissileDimensions{3.7f, 0.09f};
}

// Fills one slot per kind on the first request. The static keeps its own reference, so the mesh
// outlives the models using it, and an edit to the returned mesh shows on every missile of that
// kind.
std::shared_ptr<engine::Mesh> MissileMesh(MissileKind kind) {
    static std::shared_ptr<engine::Mesh> meshes[2];
    int i = kind == MissileKind::General ? 0 : 1;
    if (!meshes[i]) meshes[i] = MakeMissile(kind);
    return meshes[i];
}

std::shared_ptr<engine::Mesh> TracerMesh() {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        // Two crossed quads 7 m long and half a metre wide: a streak that reads from any side at gun range.
        MeshKit kit;
        kit.SetPainter([](const Vector3& c, const Vector3&) {
            return c.z > 0 ? Color{1.0f, 0.95f, 0.7f, 1} : Color{1.0f, 0.6f, 0.2f, 1};
        });
        float w = 0.25f, l = 7.0f;
        for (int k = 0; k < 2; ++k) {
            // The first quad lies flat and the second stands upright, crossing along z.
            Vector3 side = k == 0 ? Vector3(w, 0, 0) : Vector3(0, w, 0);
            Vector3 n = k == 0 ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
            for (float s : {1.0f, -1.0f}) {
                // Each quad is added twice, 1 mm to either side of its plane and facing opposite
                // ways, because the inner point -n * s lies behind the copy being added.
                Vector3 off = n * (0.001f * s);
                // The streak narrows from 0.5 m at the rear, z = -7, to 0.15 m at the front, z =
                // 0.4.
                kit.Quad(-side + Vector3(0, 0, -l) + off, side + Vector3(0, 0, -l) + off, side * 0.3f + Vector3(0, 0, 0.4f) + off,
                         -side * 0.3f + Vector3(0, 0, 0.4f) + off, -n * s);
            }
        }
        auto m = kit.Build();
        m->SetAssetPath("Generated/Weapons/Tracer");
        return m;
    }();
    return mesh;
}

// Additive blending only brightens what lies behind the streak. The one instance is shared, so
// changing its tint changes every tracer that uses it.
std::shared_ptr<engine::Material> TracerMaterial() {
    static std::shared_ptr<engine::Material> mat = [] {
        auto m = std::make_shared<engine::Material>("Particles/Additive");
        m->SetBlendMode(engine::BlendMode::Additive);
        m->SetColor("_TintColor", {1.0f, 0.85f, 0.5f, 1.0f});
        m->SetDoubleSided(true);
        m->SetAssetPath("Generated/Materials/Tracer");
        return m;
    }();
    return mat;
}

engine::SceneObject* BuildMissileModel(engine::Scene& scene, MissileKind kind, engine::SceneObject* parent) {
    MissileDimensions d = GetMissileDimensions(kind);
    engine::SceneObject* root = scene.CreateObject(kind == MissileKind::General ? "GeneralMissile" : "SpecialMissile", parent);
    MeshObject(scene, "Body", root, MissileMesh(kind), AircraftMaterial());
    // For the general missile the markers land at y = 0.065 for the attach point and z = 1.45 and
    // -1.45 for nose and tail.
    scene.CreateObject("AttachPoint", root)->GetTransform()->SetLocalPosition({0, d.radius, 0});
    scene.CreateObject("CollisionDetectPoint", root)->GetTransform()->SetLocalPosition({0, 0, d.length * 0.5f});
    engine::SceneObject* trail = scene.CreateObject("TrailMountPoint", root);
    trail->GetTransform()->SetLocalPosition({0, 0, -d.length * 0.5f});
    // Turns the mount's local +z to face backwards while keeping +y up.
    trail->GetTransform()->SetLocalRotation(engine::LookRotation({0, 0, -1}, {0, 1, 0}));
    return root;
}

engine::SceneObject* BuildBulletModel(engine::Scene& scene, engine::SceneObject* parent) {
    engine::SceneObject* root = scene.CreateObject("Bullet", parent);
    engine::SceneObject* tracer = MeshObject(scene, "Tracer", root, TracerMesh(), TracerMaterial());
    // A glowing streak should not darken the ground.
    if (auto* mr = tracer->GetComponent<engine::MeshRenderer>()) mr->castShadows = false;
    // Matches the front edge of the tracer mesh at z = 0.4; move both together.
    scene.CreateObject("DetectPoint", root)->GetTransform()->SetLocalPosition({0, 0, 0.4f});
    return root;
}

// The tank's axis runs 0.3 m below the origin, equal to its largest radius, so its top touches the
// origin. It can therefore hang at a mount without the offset that missiles need.
engine::SceneObject* BuildDropTankModel(engine::Scene& scene, engine::SceneObject* parent) {
    static std::shared_ptr<engine::Mesh> mesh = [] {
        MeshKit kit;
        kit.SetPainter(SolidPaint(Hex(0xA0A6AC)));
        const float zs[] = {-1.9f, -1.2f, 1.0f, 1.7f};
        const float rs[] = {0.05f, 0.3f, 0.3f, 0.12f};
        std::vector<std::vector<Vector3>> rings;
        std::vector<Vector3> centres;
        for (int i = 0; i < 4; ++i) {
            rings.push_back(SuperEllipseRing(zs[i], 0, -0.3f, rs[i], rs[i], 2.0f, 8));
            centres.push_back({0, -0.3f, zs[i]});
        }
        // Only the small tail ring is capped; the cone closes the front.
        kit.Loft(rings, centres, true, false);
        kit.Cone(rings.back(), {0, -0.3f, 2.0f}, {0, -0.3f, 1.5f});
        auto m = kit.Build();
        m->SetAssetPath("Generated/Weapons/DropTank");
        return m;
    }();
    engine::SceneObject* root = scene.CreateObject("DropTank", parent);
    MeshObject(scene, "Body", root, mesh, AircraftMaterial());
    return root;
}

} // namespace content

namespace content {

// Call this once per model: it does not look for missiles already hanging, so a second call would
// add another set in the same places.
void HangMissiles(engine::Scene& scene, engine::SceneObject* model) {
    for (MissileKind kind : {MissileKind::General, MissileKind::Special}) {
        MissileDimensions d = GetMissileDimensions(kind);
        for (int i = 0;; ++i) {
            std::string name = kind == MissileKind::General ? parts::GeneralMissileMount(i) : parts::SpecialMissileMount(i);
            engine::SceneObject* mount = parts::FindPart(model, name);
            // Mounts must be numbered from 0 without gaps, since the first missing number ends the
            // search for that kind.
            if (!mount) break;
            engine::SceneObject* m = BuildMissileModel(scene, kind, mount);
            // The missile's attach point (top of its body) meets the mount.
            m->GetTransform()->SetLocalPosition({0.0f, -d.radius, 0.0f});
        }
    }
}

} // namespace content
