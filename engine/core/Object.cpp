#include "engine/core/Object.h"

#include <atomic>
#include <unordered_set>

namespace engine {

namespace {
std::atomic<uint64_t> g_NextId{1};

// Every object in existence. Objects are made and freed on the main thread.
std::unordered_set<const Object*>& LiveObjects() {
    // Never freed: objects owned by statics may outlive any static here.
    static auto* set = new std::unordered_set<const Object*>();
    return *set;
}
} // namespace

Object::Object() : m_InstanceId(g_NextId.fetch_add(1, std::memory_order_relaxed)) { LiveObjects().insert(this); }

Object::~Object() { LiveObjects().erase(this); }

bool Exists(const Object* o) { return LiveObjects().count(o) != 0; }

} // namespace engine
