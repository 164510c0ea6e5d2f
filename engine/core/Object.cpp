#include "engine/core/Object.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
std::atomic<uint64_t> g_NextId{1};

// Every object in existence, asked on each liveness test (many per fighter
// per frame), so it is an open-addressed table of pointers: one probe in the
// common case and no allocation except when it grows. Objects are made and
// freed on the main thread.
class PointerSet {
public:
    bool Contains(const Object* p) const {
        if (!m_Slots || !p) return false;
        for (size_t i = Home(p);; i = (i + 1) & m_Mask) {
            const Object* s = m_Slots[i];
            if (s == p) return true;
            if (!s) return false;
        }
    }

    void Insert(const Object* p) {
        if (!p) return;
        if ((m_Count + 1) * 2 > m_Mask + 1 || !m_Slots) Grow();
        size_t i = Home(p);
        while (m_Slots[i] && m_Slots[i] != p) i = (i + 1) & m_Mask;
        if (!m_Slots[i]) ++m_Count;
        m_Slots[i] = p;
    }

    // Linear probing with backward shift: no tombstones, so look-ups stay short.
    void Erase(const Object* p) {
        if (!m_Slots || !p) return;
        size_t i = Home(p);
        while (m_Slots[i] != p) {
            if (!m_Slots[i]) return;
            i = (i + 1) & m_Mask;
        }
        size_t hole = i;
        for (size_t j = (hole + 1) & m_Mask; m_Slots[j]; j = (j + 1) & m_Mask) {
            const size_t home = Home(m_Slots[j]);
            // Move j into the hole when its home does not lie in (hole, j].
            if (((j - home) & m_Mask) >= ((j - hole) & m_Mask)) {
                m_Slots[hole] = m_Slots[j];
                hole = j;
            }
        }
        m_Slots[hole] = nullptr;
        --m_Count;
    }

private:
    size_t Home(const Object* p) const {
        const uint64_t h = (reinterpret_cast<uintptr_t>(p) >> 3) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> m_Shift);
    }

    void Grow() {
        const size_t oldSize = m_Slots ? m_Mask + 1 : 0;
        const Object** old = m_Slots;
        const size_t size = oldSize ? oldSize * 2 : 4096;
        m_Slots = static_cast<const Object**>(std::calloc(size, sizeof(const Object*)));
        m_Mask = size - 1;
        m_Shift = 64;
        for (size_t s = size; s > 1; s >>= 1) --m_Shift;
        m_Count = 0;
        for (size_t i = 0; i < oldSize; ++i)
            if (old[i]) Insert(old[i]);
        std::free(old);
    }

    const Object** m_Slots = nullptr;
    size_t m_Mask = 0;
    int m_Shift = 64;
    size_t m_Count = 0;
};

PointerSet& LiveObjects() {
    // Never freed: objects owned by statics may outlive any static here.
    static auto* set = new PointerSet();
    return *set;
}
} // namespace

Object::Object() : m_InstanceId(g_NextId.fetch_add(1, std::memory_order_relaxed)) { LiveObjects().Insert(this); }

Object::~Object() { LiveObjects().Erase(this); }

bool Exists(const Object* o) { return LiveObjects().Contains(o); }

} // namespace engine
