#pragma once
// Multicast events of the game's systems: a CallbackList is raised with
// Invoke and calls its subscribers synchronously, in subscription order.
//
// Subscribers live in an immutable list that Add and Remove replace with a
// compare-and-swap, so subscribing is safe from any thread and an Invoke
// (which only takes a snapshot of the list) never waits on, nor is broken
// by, a handler that subscribes or unsubscribes while it runs.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Identifies one subscription of one list; the default value names none.
struct CallbackToken {
    uint64_t id = 0;

    bool IsValid() const { return id != 0; }
    friend bool operator==(CallbackToken a, CallbackToken b) = default;
};

namespace detail {

// Tokens are unique across all lists, so a token from one list can never
// remove a subscriber of another by accident.
inline std::atomic<uint64_t> g_NextCallbackToken{1};

// One distinct address per subscriber class: keeps (object, method) pairs of
// unrelated classes apart even when their member pointers have equal bits.
template <class T>
inline constexpr char CALLBACK_CLASS_TAG = 0;

} // namespace detail

template <class... Args>
class CallbackList {
public:
    using Handler = std::function<void(Args...)>;
    using Token = CallbackToken;

    CallbackList() = default;
    ~CallbackList() = default;

    // Copying gives an EMPTY list: subscribers are runtime wiring between live
    // objects, not data. A component copied from a template must not call the
    // template's listeners, and copy-assigning settings keeps the target's own
    // subscribers (those belong to whoever subscribed to that object).
    CallbackList(const CallbackList&) {}
    CallbackList& operator=(const CallbackList&) { return *this; }

    // Moving hands the subscribers over and leaves the source empty. Unlike
    // Add/Remove/Invoke, a move must not race with other use of either list.
    CallbackList(CallbackList&& other) noexcept : m_List(other.m_List.exchange(nullptr)) {}
    CallbackList& operator=(CallbackList&& other) noexcept {
        if (this != &other) m_List.store(other.m_List.exchange(nullptr));
        return *this;
    }

    // Subscribes a callable. An empty function is refused (logged) and gives an invalid token.
    Token Add(Handler handler) {
        if (!handler) {
            Log::Error("CallbackList.Add: the handler is empty");
            return Token{};
        }
        Entry entry;
        entry.token.id = detail::g_NextCallbackToken.fetch_add(1, std::memory_order_relaxed);
        entry.handler = std::move(handler);
        Append(entry);
        return entry.token;
    }

    // Subscribes object->method; the same pair removes it again (see Remove).
    template <class T>
    Token Add(T* object, void (T::*method)(Args...)) {
        if (object == nullptr || method == nullptr) {
            Log::Error("CallbackList.Add: the object or the method is null");
            return Token{};
        }
        Entry entry;
        entry.token.id = detail::g_NextCallbackToken.fetch_add(1, std::memory_order_relaxed);
        entry.handler = [object, method](Args... args) { (object->*method)(args...); };
        entry.object = object;
        entry.classTag = &detail::CALLBACK_CLASS_TAG<T>;
        StoreMethod(entry.method, method);
        Append(entry);
        return entry.token;
    }

    // Removes the subscription of the token; false when it is not (or no longer) here.
    bool Remove(Token token) {
        if (!token.IsValid()) return false;
        return RemoveWhere([token](const Entry& e) { return e.token == token; });
    }

    // Removes the most recently added subscription of exactly this (object,
    // method) pair, one per call, like a delegate's -=. False when none matches.
    template <class T>
    bool Remove(T* object, void (T::*method)(Args...)) {
        if (object == nullptr || method == nullptr) return false;
        MethodBits bits;
        StoreMethod(bits, method);
        const void* tag = &detail::CALLBACK_CLASS_TAG<T>;
        return RemoveWhere([&](const Entry& e) {
            return e.object == object && e.classTag == tag &&
                   std::memcmp(e.method.bytes, bits.bytes, sizeof(bits.bytes)) == 0;
        });
    }

    // Calls every subscriber of the moment of the call, in subscription order.
    // Arguments are passed to each subscriber as lvalues. Does not allocate.
    void Invoke(Args... args) const {
        const std::shared_ptr<const List> snapshot = m_List.load(std::memory_order_acquire);
        if (!snapshot) return;
        for (const Entry& entry : snapshot->entries) entry.handler(args...);
    }

    bool HasSubscribers() const { return m_List.load(std::memory_order_acquire) != nullptr; }

    size_t Count() const {
        const std::shared_ptr<const List> snapshot = m_List.load(std::memory_order_acquire);
        return snapshot ? snapshot->entries.size() : 0;
    }

    void Clear() { m_List.store(nullptr, std::memory_order_release); }

    Token operator+=(Handler handler) { return Add(std::move(handler)); }
    bool operator-=(Token token) { return Remove(token); }

private:
    // Bit copy of a member function pointer, zero-padded, compared bytewise.
    // Member pointers of one class to one method have identical bits.
    struct MethodBits {
        alignas(std::max_align_t) unsigned char bytes[32] = {};
    };

    struct Entry {
        Token token;
        Handler handler;
        const void* object = nullptr;   // set for (object, method) subscriptions only
        const void* classTag = nullptr; // identifies the object's class
        MethodBits method;
    };

    // Never empty: an empty list is stored as null, so HasSubscribers is one load.
    struct List {
        std::vector<Entry> entries;
    };

    template <class M>
    static void StoreMethod(MethodBits& bits, M method) {
        static_assert(sizeof(M) <= sizeof(bits.bytes), "member function pointer too large");
        std::memcpy(bits.bytes, &method, sizeof(M));
    }

    void Append(const Entry& entry) {
        std::shared_ptr<const List> current = m_List.load(std::memory_order_acquire);
        for (;;) {
            auto next = std::make_shared<List>();
            next->entries.reserve((current ? current->entries.size() : 0) + 1);
            if (current) next->entries = current->entries;
            next->entries.push_back(entry);
            std::shared_ptr<const List> desired = std::move(next);
            if (m_List.compare_exchange_weak(current, desired, std::memory_order_acq_rel,
                                             std::memory_order_acquire)) {
                return;
            }
        }
    }

    // Removes the last entry matching the predicate; retries if another
    // thread swapped the list in the meantime.
    template <class Pred>
    bool RemoveWhere(Pred matches) {
        std::shared_ptr<const List> current = m_List.load(std::memory_order_acquire);
        for (;;) {
            if (!current) return false;
            const std::vector<Entry>& entries = current->entries;
            size_t index = entries.size();
            while (index > 0 && !matches(entries[index - 1])) --index;
            if (index == 0) return false;
            --index;

            std::shared_ptr<const List> desired;
            if (entries.size() > 1) {
                auto next = std::make_shared<List>();
                next->entries.reserve(entries.size() - 1);
                next->entries.insert(next->entries.end(), entries.begin(), entries.begin() + index);
                next->entries.insert(next->entries.end(), entries.begin() + index + 1, entries.end());
                desired = std::move(next);
            }
            if (m_List.compare_exchange_weak(current, desired, std::memory_order_acq_rel,
                                             std::memory_order_acquire)) {
                return true;
            }
        }
    }

    std::atomic<std::shared_ptr<const List>> m_List;
};

// Raises an event only when someone listens; an event without subscriber is
// skipped. Takes zero to three arguments, as the game's events do.
struct SafeEvent {
    template <class... A, class... V>
    static void Invoke(const CallbackList<A...>& list, V&&... args) {
        static_assert(sizeof...(V) <= 3, "SafeEvent::Invoke takes zero to three arguments");
        static_assert(sizeof...(V) == sizeof...(A), "argument count does not match the event");
        if (!list.HasSubscribers()) return;
        list.Invoke(std::forward<V>(args)...);
    }
};

} // namespace engine
