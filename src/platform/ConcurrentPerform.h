#pragma once

#include <cstddef>
#include <functional>

namespace vantry {

// Runs body(0) ... body(count - 1) on up to one thread per core, the calling
// thread among them, and returns when every iteration is done. Iterations
// are taken in order from a shared counter; the body must not throw.
void concurrentPerform(std::size_t count, const std::function<void(std::size_t index)>& body);

// True on a thread while it runs an iteration of concurrentPerform, so work
// that would fan out again runs serially instead of nesting pools.
bool isInsideConcurrentPerform();

// The cores this process may run on (its affinity mask, which taskset or a
// cgroup's cpuset narrows), at least 1: what a pool of workers is sized by,
// as more workers than cores only take turns.
std::size_t usableCores();

}  // namespace vantry
