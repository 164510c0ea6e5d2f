/*
 * Holds one mutex-guarded queue of callables, which Drain runs in the order of posting;
 * IsMainThread compares against the thread that ran static initialisation until SetMainThread
 * stores another.
 */
#include "game/services/sdk/MainThread.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

namespace services_sdk {

namespace {
struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
};
Queue& TheQueue() {
    static Queue q;
    return q;
}
std::atomic<std::thread::id> g_MainThread{std::this_thread::get_id()};
} // namespace

namespace detail {
void SetMainThread() { g_MainThread.store(std::this_thread::get_id()); }
} // namespace detail

void MainThread::Post(std::function<void()> work) {
    if (!work) return;
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.work.push_back(std::move(work));
}

void MainThread::Drain() {
    Queue& q = TheQueue();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        // Takes the whole batch under the lock and runs it after release, since work that posts
        // again would otherwise lock the same non-recursive mutex twice.
        batch.swap(q.work);
    }
    for (auto& w : batch) w();
}

size_t MainThread::PendingCount() {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.work.size();
}

void MainThread::Clear() {
    Queue& q = TheQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.work.clear();
}

bool MainThread::IsMainThread() { return g_MainThread.load() == std::this_thread::get_id(); }

} // namespace services_sdk
