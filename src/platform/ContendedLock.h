#pragma once

#include <mutex>

namespace vantry {

// For a mutex that many threads take for a moment each, thousands of times a
// second: a contended take spins a little before it sleeps, since the holder
// lets go sooner than a sleep and a wake-up take. Called before the mutex is
// first locked; condition variables wait on it as on any other.
// Linux: glibc's adaptive mutex.
void spinWhenContended(std::mutex& mutex);

}  // namespace vantry
