#pragma once
// Registers the render components with the type registry (idempotent).

namespace engine {
void RegisterRenderTypes();
}
