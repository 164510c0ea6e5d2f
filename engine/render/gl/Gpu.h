#pragma once
// Internal to the renderer: GPU object lifetimes without GL types, so
// assets can release their GL names from any file. Deletions are queued
// and carried out at the next frame while a context is current; with no
// GPU renderer alive they are dropped.

#include <cstdint>
#include <vector>

namespace engine {

class Texture;
class RenderTexture;
class Mesh;

namespace gpu {
enum class Kind { Texture, Buffer, VertexArray, Framebuffer, Renderbuffer, Program };
// `generation`: the context the name was made in (older ones are dropped).
void QueueDelete(Kind kind, uint32_t name, uint64_t generation);
// Set by the renderer while its context is usable.
void SetAvailable(bool available);
bool Available();
// Increases with every new context; GL names from an older one are void.
uint64_t Generation();
// Runs the queued deletions (renderer only, context current).
void FlushDeletes();
} // namespace gpu

// Uploads and binds assets; friend of Texture, RenderTexture and Mesh.
class GpuResources {
public:
    // Uploads when changed; returns the GL texture name (0 on failure).
    static uint32_t PrepareTexture(Texture& t);
    // Creates or resizes the framebuffer; false on failure (logged once).
    static bool PrepareTarget(RenderTexture& t);
    // Uploads when changed; returns the vertex array (0 when empty).
    static uint32_t PrepareMesh(Mesh& m);
    static void ReadTarget(const RenderTexture& t, std::vector<uint8_t>& rgba);
};

} // namespace engine
