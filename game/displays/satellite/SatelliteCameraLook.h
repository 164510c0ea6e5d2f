#pragma once
// The satellite camera's picture: a map, not a view. Filmed from 14 km up,
// the scene's haze would bury the ground in the fog colour and the quality
// level's draw distance (measured from the camera) would leave only a disc
// of terrain under it. For this camera's own draw the haze and the distance
// cut are switched off; they are back before any other camera draws (the
// map camera draws first, and its image step puts them back).
#include "engine/core/Component.h"

class SatelliteCameraLook : public engine::Component {
    ENGINE_COMPONENT(SatelliteCameraLook)

public:
    bool Overriding() const { return m_Overriding; }

protected:
    void Update() override;
    void LateUpdate() override;
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Restore();

    bool m_Overriding = false;
    bool m_SavedFog = false;
    bool m_SavedCulling = true;
};
