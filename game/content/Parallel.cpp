/*
 * Spreads the indices over at most eight threads, the calling one among them, each drawing its
 * next index from a shared atomic counter until that reaches the count.
 */
#include "game/content/Parallel.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace content {

void ParallelFor(size_t count, const std::function<void(size_t)>& fn) {
    unsigned workers = std::min<unsigned>(std::max(1u, std::thread::hardware_concurrency()), 8u);
    std::atomic<size_t> next{0};
    auto run = [&] {
        for (size_t i = next++; i < count; i = next++) fn(i);
    };
    std::vector<std::thread> threads;
    try {
        for (unsigned w = 1; w < workers && w < count; ++w) threads.emplace_back(run);
    } catch (const std::system_error&) {
        // No more threads: the calling thread does the rest.
    }
    run();
    // Workers hold next and fn by reference, so they must finish before this frame ends.
    for (auto& t : threads) t.join();
}

} // namespace content
