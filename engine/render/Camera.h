#pragma once
// A camera: perspective or orthographic projection, a normalised viewport
// rectangle, clear flags, a drawing order (depth), a culling mask by layer
// and an optional target texture. Camera space is left-handed like the
// world: the camera looks along its transform's forward (+z).

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Types.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
template <>
inline const EnumInfo* EnumNames<CameraClearFlags>() {
    static EnumInfo i{{{"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4}}};
    return &i;
}

struct Ray {
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    ENGINE_COMPONENT(Camera)

    float fieldOfView = 60.0f; // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Vector4 rect{0, 0, 1, 1}; // x, y, width, height in 0..1 of the target
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float depth = 0.0f;     // cameras draw in increasing depth
    int32_t cullingMask = -1; // bit per layer
    std::shared_ptr<RenderTexture> targetTexture;

    void Fields(FieldVisitor& v) override;

    // The first enabled camera tagged "MainCamera" in the loaded scenes.
    static Camera* Main();
    // Enabled cameras on active objects, in drawing order (depth, then creation).
    static void AllCameras(std::vector<Camera*>& out);

    // Size of what the camera draws into: the target texture or the screen.
    int TargetWidth() const;
    int TargetHeight() const;
    // Viewport in pixels of the target: x, y (bottom-left), width, height.
    Vector4 PixelRect() const;
    int PixelWidth() const { return int(PixelRect().z); }
    int PixelHeight() const { return int(PixelRect().w); }
    float Aspect() const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (int32_t(1) << layer)) != 0; }

    Matrix4 WorldToCameraMatrix() const;
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    // Screen points are pixels from the bottom-left of the target; z is the
    // distance in front of the camera along its forward axis. Viewport
    // points are 0..1 over the camera's rect.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
};

} // namespace engine
