#pragma once
// Tells the player that a round or a missile struck home: a short hit mark
// over the point struck as the main camera sees it, and on a kill a larger
// red mark with "DESTROYED" that stays a little longer. A target at combat
// range is a few pixels across, so without it a hit is easy to miss. It sits
// on the firing aircraft; the projectiles report to it.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class Image;
class RectTransform;
class Scene;
class Text;
} // namespace engine

class HitConfirmation : public engine::Component {
    ENGINE_COMPONENT(HitConfirmation)

    engine::RectTransform* marker = nullptr; // inside a full-screen element
    engine::Image* markerImage = nullptr;
    engine::Text* killText = nullptr;        // under the marker, shown on a kill
    float hitShowTime = 0.25f;               // seconds (real time: also seen while paused)
    float killShowTime = 0.9f;
    engine::Color hitColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color killColor{1.0f, 0.2f, 0.15f, 1.0f};
    float hitSize = 36.0f;
    float killSize = 56.0f;

    // A projectile of this aircraft struck a unit at `point`; `destroyed` when it left it without life.
    void ReportHit(const engine::Vector3& point, bool destroyed);
    bool IsShowing() const { return m_ShowUntil > 0.0; }
    bool ShowsKill() const { return m_Kill && IsShowing(); }
    int32_t HitCount() const { return m_Hits; }
    int32_t KillCount() const { return m_Kills; }

    void Fields(engine::FieldVisitor& v) override;

    // Builds the marker on its own overlay canvas in `scene` and returns the
    // component added to `aircraft` (or its existing one, re-pointed).
    static HitConfirmation* Build(engine::Scene& scene, engine::SceneObject* aircraft);

protected:
    void LateUpdate() override;

private:
    void Place();
    engine::Vector3 m_Point{0.0f};
    double m_ShowUntil = 0.0;
    bool m_Kill = false;
    int32_t m_Hits = 0;
    int32_t m_Kills = 0;
};

// Called by the projectiles after a hit that found a life system.
void ReportHitToOwner(engine::SceneObject* owner, const engine::Vector3& point, bool destroyed);
