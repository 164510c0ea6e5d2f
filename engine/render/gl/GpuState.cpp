// GPU deletion queue shared by the assets and the renderer.
#include <mutex>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render/gl/Gpu.h"

namespace engine::gpu {

namespace {
// Gathers GL names whose owners are gone and deletes them later in FlushDeletes, which must run
// with the context current. g_Mutex guards the queue, and the generation counter tells names of
// the present context from older ones.
struct Pending {
    Kind kind;
    uint32_t name;
};
std::mutex g_Mutex;
std::vector<Pending> g_Pending;
bool g_Available = false;
uint64_t g_Generation = 0;
} // namespace

void QueueDelete(Kind kind, uint32_t name, uint64_t generation) {
    if (!name) return;
    std::lock_guard<std::mutex> lock(g_Mutex);
    // A name from an older context is dropped, since its number may now belong to a live object.
    if (g_Available && generation == g_Generation) g_Pending.push_back({kind, name});
}

void SetAvailable(bool available) {
    std::lock_guard<std::mutex> lock(g_Mutex);
    // Only the step from unavailable to available starts a new generation; repeating true changes
    // nothing.
    if (available && !g_Available) ++g_Generation;
    g_Available = available;
    if (!available) g_Pending.clear();
}

bool Available() { return g_Available; }

uint64_t Generation() { return g_Generation; }

void FlushDeletes() {
    std::vector<Pending> todo;
    {
        // Swapping the queue out lets the GL calls run without the lock.
        std::lock_guard<std::mutex> lock(g_Mutex);
        if (!g_Available) return;
        todo.swap(g_Pending);
    }
    for (const Pending& p : todo) {
        GLuint n = p.name;
        switch (p.kind) {
        case Kind::Texture: glDeleteTextures(1, &n); break;
        case Kind::Buffer: glDeleteBuffers(1, &n); break;
        case Kind::VertexArray: glDeleteVertexArrays(1, &n); break;
        case Kind::Framebuffer: glDeleteFramebuffers(1, &n); break;
        case Kind::Renderbuffer: glDeleteRenderbuffers(1, &n); break;
        case Kind::Program: glDeleteProgram(n); break;
        }
    }
}

} // namespace engine::gpu
