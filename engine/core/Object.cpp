#include "engine/core/Object.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<uint64_t> g_NextId{1};
}

Object::Object() : m_InstanceId(g_NextId.fetch_add(1, std::memory_order_relaxed)) {}

} // namespace engine
