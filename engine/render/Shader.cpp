/*
 * Keeps a process-wide table of shaders by name, filled with the built-in ones on the first Find
 * or Register and guarded by a mutex.
 */
#include "engine/render/Shader.h"

#include <map>
#include <mutex>

#include "engine/render/gl/Gpu.h"

namespace engine {

void RegisterBuiltinShaders(); // BuiltinShaders.cpp

namespace {
std::map<std::string, std::shared_ptr<Shader>>& Registry() {
    static std::map<std::string, std::shared_ptr<Shader>> r;
    return r;
}
std::recursive_mutex& RegistryMutex() {
    static std::recursive_mutex m;
    return m;
}
// True while the built-ins are being registered: Register then skips EnsureBuiltins, since
// entering the same call_once again from inside it would deadlock.
bool g_RegisteringBuiltins = false;
void EnsureBuiltins() {
    static std::once_flag once;
    std::call_once(once, [] {
        g_RegisteringBuiltins = true;
        RegisterBuiltinShaders();
        g_RegisteringBuiltins = false;
    });
}
} // namespace

Shader::Shader(std::string name, std::vector<ShaderPass> passes) : m_Name(std::move(name)), m_Passes(std::move(passes)) {
    m_Programs.assign(m_Passes.size(), 0);
}

// Programs belong to the renderer's program cache, which deletes them
// with the context.
Shader::~Shader() = default;

bool Shader::IsSupported() const { return gpu::Available() && !m_Failed && !m_Passes.empty(); }

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    EnsureBuiltins();
    std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

std::shared_ptr<Shader> Shader::Register(const std::string& name, std::vector<ShaderPass> passes) {
    // Built-ins go in first, so a caller's shader with a built-in name replaces it instead of
    // being overwritten later.
    if (!g_RegisteringBuiltins) EnsureBuiltins();
    std::lock_guard<std::recursive_mutex> lock(RegistryMutex());
    auto s = std::make_shared<Shader>(name, std::move(passes));
    s->SetAssetPath("shader:" + name);
    // Holders of a replaced shader keep the old object; later Find calls return the new one.
    Registry()[name] = s;
    return s;
}

} // namespace engine
