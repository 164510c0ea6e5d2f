#pragma once
// Small models for the weapons: the general (short-range) and special
// (long-range) missiles, the glowing bullet tracer and an under-wing drop
// tank. Meshes are made once and shared.
//
// Missile tree: <Name> root → "Body" (mesh), "AttachPoint" (top of the body,
// where it touches a mount), "CollisionDetectPoint" (nose), "TrailMountPoint"
// (tail, local +z pointing backwards out of the motor). The body lies along
// +z like the aircraft, so a missile hung at a mount with identity rotation
// points the aircraft's way.
// Bullet tree: "Bullet" root → "Tracer" (stretched additive quad cross
// along +z), "DetectPoint" (front tip).

#include <memory>
#include <string>

namespace engine {
class Mesh;
class Material;
class Scene;
class SceneObject;
} // namespace engine

namespace content {

enum class MissileKind { General = 0, Special = 1 };

struct MissileDimensions {
    float length, radius;
};
MissileDimensions GetMissileDimensions(MissileKind kind);

engine::SceneObject* BuildMissileModel(engine::Scene& scene, MissileKind kind, engine::SceneObject* parent = nullptr);
engine::SceneObject* BuildBulletModel(engine::Scene& scene, engine::SceneObject* parent = nullptr);
engine::SceneObject* BuildDropTankModel(engine::Scene& scene, engine::SceneObject* parent = nullptr);

// Hangs a missile model on every general and special mount of an aircraft
// model (for previews and menus; the game loads its own pooled missiles).
void HangMissiles(engine::Scene& scene, engine::SceneObject* model);

std::shared_ptr<engine::Mesh> MissileMesh(MissileKind kind);
std::shared_ptr<engine::Mesh> TracerMesh();
// The tracer's glowing material ("Particles/Additive", warm yellow).
std::shared_ptr<engine::Material> TracerMaterial();

} // namespace content
