/*
 * Switches the global fog and distance culling off in LateUpdate and puts the saved values back in
 * the image step, the next Update, or on disable or destroy, whichever comes first. m_Overriding
 * marks that saved values are waiting to go back.
 */
#include "game/displays/satellite/SatelliteCameraLook.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTuning.h"

void SatelliteCameraLook::Update() {
    // A frame that drew nothing (no window) never ran the image step.
    Restore();
}

void SatelliteCameraLook::LateUpdate() {
    // Restoring first keeps a second LateUpdate with no draw in between from saving the overridden
    // values as the originals.
    Restore();
    auto* camera = GetObject()->GetComponent<engine::Camera>();
    if (!camera || !camera->Enabled() || !GetObject()->ActiveInHierarchy()) return;
    m_SavedFog = engine::RenderSettings::fog;
    m_SavedCulling = engine::RenderTuning::Get().distanceCulling;
    engine::RenderSettings::fog = false;
    engine::RenderTuning::Get().distanceCulling = false;
    m_Overriding = true;
}

void SatelliteCameraLook::OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    Restore();
    engine::Graphics::Blit(source, destination);
}

void SatelliteCameraLook::OnDisable() { Restore(); }

void SatelliteCameraLook::OnDestroy() { Restore(); }

void SatelliteCameraLook::Restore() {
    if (!m_Overriding) return;
    engine::RenderSettings::fog = m_SavedFog;
    engine::RenderTuning::Get().distanceCulling = m_SavedCulling;
    m_Overriding = false;
}
