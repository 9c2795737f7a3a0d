#include "platform/ConcurrentReads.h"

#include "platform/ConcurrentPerform.h"

#include <sched.h>
#include <sys/prctl.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace vantry {

void concurrentReads(std::size_t count, const std::function<void(std::size_t)>& body) {
    concurrentReads(count, ConcurrentReadsPlan{}, [&body](std::size_t index, std::size_t) { body(index); });
}

void concurrentReads(std::size_t count, const ConcurrentReadsPlan& plan,
                     const std::function<void(std::size_t, std::size_t)>& body) {
    if (count == 0) return;
    const std::size_t most = plan.threads == 0 ? usableCores() : plan.threads;
    const std::size_t width = std::clamp<std::size_t>(most, 1, count);
    // Those that keep files open are the caller's; the rest are anyone's.
    std::vector<std::size_t> callers;
    std::vector<std::size_t> anyones;
    if (plan.keepsFilesOpen && width > 1) {
        for (std::size_t index = 0; index < count; ++index) {
            (plan.keepsFilesOpen(index) ? callers : anyones).push_back(index);
        }
    }
    const bool split = plan.keepsFilesOpen && width > 1;
    const std::size_t shared = split ? anyones.size() : count;
    std::atomic<std::size_t> next{0};
    auto work = [&](std::size_t worker) {
        for (std::size_t taken = next.fetch_add(1); taken < shared; taken = next.fetch_add(1)) {
            body(split ? anyones[taken] : taken, worker);
        }
    };
    std::vector<std::jthread> helpers;
    helpers.reserve(width - 1);
    for (std::size_t helper = 1; helper < width; ++helper) {
        helpers.emplace_back([&work, helper] {
            // Where this is refused the worker shares the table and is only slower.
            ::unshare(CLONE_FILES);
            // Credentials of its own too: each open counts a reference on the
            // opener's, and one object the workers all count at once moves
            // between their cores at every open and close. Setting the
            // keep-capabilities flag to what it is gives the thread its own
            // copy and changes nothing else.
            if (const int keep = ::prctl(PR_GET_KEEPCAPS); keep >= 0) ::prctl(PR_SET_KEEPCAPS, keep);
            work(helper);
        });
    }
    for (std::size_t index : callers) body(index, 0);
    work(0);
}

}  // namespace vantry
