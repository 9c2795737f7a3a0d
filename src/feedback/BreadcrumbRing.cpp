#include "feedback/BreadcrumbRing.h"

#include "platform/UptimeClock.h"

namespace vantry {

void BreadcrumbRing::record(Breadcrumb::Kind kind, Breadcrumb::Subject subject) {
    record(kind, subject, uptimeNanos());
}

void BreadcrumbRing::record(Breadcrumb::Kind kind, Breadcrumb::Subject subject, std::uint64_t uptime) {
    const std::uint64_t n = written_.load(std::memory_order_relaxed);
    Slot& slot = slots_[n & (kCapacity - 1)];
    const std::uint32_t sequence = slot.sequence.load(std::memory_order_relaxed);
    slot.sequence.store(sequence + 1, std::memory_order_relaxed);  // odd: being written
    std::atomic_thread_fence(std::memory_order_release);
    slot.kindAndSubject.store(static_cast<std::uint16_t>(rawValue(kind) << 8 | rawValue(subject)),
                              std::memory_order_relaxed);
    slot.uptimeNanos.store(uptime, std::memory_order_relaxed);
    slot.sequence.store(sequence + 2, std::memory_order_release);
    written_.store(n + 1, std::memory_order_release);
}

std::size_t BreadcrumbRing::recent(Breadcrumb* destination, std::size_t capacity) const {
    if (destination == nullptr || capacity == 0) return 0;
    const std::uint64_t n = written_.load(std::memory_order_acquire);
    if (n == 0) return 0;
    std::size_t count = capacity;
    if (n < count) count = static_cast<std::size_t>(n);
    if (kCapacity < count) count = kCapacity;
    const std::uint64_t first = n - count;
    std::size_t copied = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const Slot& slot = slots_[(first + k) & (kCapacity - 1)];
        // A slot can only be mid-rewrite while the main thread records, which
        // is not when the watchdog copies. Should it happen anyway, the slot
        // is read again, and left out rather than copied half old, half new.
        for (int attempt = 0; attempt < 64; ++attempt) {
            const std::uint32_t before = slot.sequence.load(std::memory_order_acquire);
            const std::uint16_t packed = slot.kindAndSubject.load(std::memory_order_relaxed);
            const std::uint64_t uptime = slot.uptimeNanos.load(std::memory_order_relaxed);
            std::atomic_thread_fence(std::memory_order_acquire);
            const std::uint32_t after = slot.sequence.load(std::memory_order_relaxed);
            if (before != after || (before & 1U) != 0) continue;
            destination[copied].kind = static_cast<Breadcrumb::Kind>(packed >> 8);
            destination[copied].subject = static_cast<Breadcrumb::Subject>(packed & 0xFF);
            destination[copied].uptimeNanos = uptime;
            ++copied;
            break;
        }
    }
    return copied;
}

}  // namespace vantry
