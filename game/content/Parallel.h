#pragma once
// Runs independent pieces of content generation on a few threads; on the
// calling thread alone where threads are not available.

#include <cstddef>
#include <functional>

namespace content {

// Calls fn(i) for every i in 0..count-1, in any order and concurrently:
// fn must only touch data of its own index.
void ParallelFor(size_t count, const std::function<void(size_t)>& fn);

} // namespace content
