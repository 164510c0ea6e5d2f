/*
 * Implements the pipeline factory and GPU resource functions without any GL call: creation yields
 * null, and the rest report zero, false or an empty buffer.
 */
#include "engine/core/Log.h"
#include "engine/render/gl/Gpu.h"
#include "engine/render/gl/Pipeline.h"

namespace engine {
std::unique_ptr<Pipeline> Pipeline::Create() { return nullptr; }
uint32_t GpuResources::PrepareTexture(Texture&) { return 0; }
bool GpuResources::PrepareTarget(RenderTexture&) { return false; }
uint32_t GpuResources::PrepareMesh(Mesh&) { return 0; }
void GpuResources::ReadTarget(const RenderTexture&, std::vector<uint8_t>& rgba) { rgba.clear(); }
void RegisterBuiltinShaders() {}
} // namespace engine
