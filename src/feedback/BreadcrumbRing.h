#pragma once

#include "feedback/Breadcrumb.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vantry {

// The last 32 breadcrumbs, written by the main thread and copied by the hang
// watchdog from its own thread, without a lock and without allocating.
class BreadcrumbRing {
public:
    static constexpr std::size_t kCapacity = 32;

    BreadcrumbRing() = default;
    BreadcrumbRing(const BreadcrumbRing&) = delete;
    BreadcrumbRing& operator=(const BreadcrumbRing&) = delete;

    // Records one breadcrumb stamped with the uptime clock. One writer only
    // (the main thread).
    void record(Breadcrumb::Kind kind, Breadcrumb::Subject subject);
    // The same with a given time (tests and callers that already read the clock).
    void record(Breadcrumb::Kind kind, Breadcrumb::Subject subject, std::uint64_t uptimeNanos);

    // Copies the newest min(capacity, written, 32) breadcrumbs, oldest first,
    // and returns how many. Safe from any thread; a slot that the writer is
    // rewriting at that very moment is left out.
    std::size_t recent(Breadcrumb* destination, std::size_t capacity) const;

    std::uint64_t written() const { return written_.load(std::memory_order_acquire); }

private:
    // Each slot carries its own sequence so a reader that meets a slot being
    // rewritten (the writer lapping the ring) never mixes two breadcrumbs.
    struct Slot {
        std::atomic<std::uint32_t> sequence{0};
        std::atomic<std::uint16_t> kindAndSubject{
            static_cast<std::uint16_t>(rawValue(Breadcrumb::Kind::route) << 8 | rawValue(Breadcrumb::Subject::launch))};
        std::atomic<std::uint64_t> uptimeNanos{0};
    };

    std::array<Slot, kCapacity> slots_{};
    std::atomic<std::uint64_t> written_{0};
};

}  // namespace vantry
