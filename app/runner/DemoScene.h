#pragma once
// The engine demo: terrain, a lit jet with an engine flame, a world-space
// panel filmed by an orthographic camera into a render texture that an
// overlay shows on screen, a filled gauge, text, a slider and a button.

namespace engine {
class Scene;
}

namespace aeroduel {

bool BuildEngineDemoScene(engine::Scene& scene);

} // namespace aeroduel
