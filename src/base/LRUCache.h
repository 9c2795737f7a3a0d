#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace vantry {

// The one bounded, lock-guarded memo: keeps at most `capacity` entries and
// forgets the least recently stored or read one. Callers compute misses
// outside the lock and insert afterwards.
template <class Key, class Value, class Hash = std::hash<Key>>
class LRUCache {
public:
    explicit LRUCache(std::size_t capacity) : capacity_(capacity) { entries_.reserve(capacity + 1); }

    LRUCache(const LRUCache&) = delete;
    LRUCache& operator=(const LRUCache&) = delete;

    std::optional<Value> value(const Key& key) {
        std::lock_guard lock(mutex_);
        auto found = entries_.find(key);
        if (found == entries_.end()) return std::nullopt;
        found->second.tick = ++clock_;
        return found->second.value;
    }

    void insert(std::optional<Value> value, const Key& key) {
        std::lock_guard lock(mutex_);
        std::uint64_t tick = ++clock_;  // unsigned: wraps, never traps
        if (value) {
            entries_.insert_or_assign(key, Entry{std::move(*value), tick});
        } else {
            entries_.erase(key);
        }
        while (entries_.size() > capacity_) {
            auto oldest = entries_.begin();
            for (auto it = entries_.begin(); it != entries_.end(); ++it) {
                if (it->second.tick < oldest->second.tick) oldest = it;
            }
            entries_.erase(oldest);
        }
    }

    std::size_t capacity() const { return capacity_; }

    std::size_t size() {
        std::lock_guard lock(mutex_);
        return entries_.size();
    }

    // Forgets every entry and gives their storage back.
    void clear() {
        std::lock_guard lock(mutex_);
        std::unordered_map<Key, Entry, Hash>().swap(entries_);
        entries_.reserve(capacity_ + 1);
    }

private:
    struct Entry {
        Value value;
        std::uint64_t tick = 0;
    };

    const std::size_t capacity_;
    std::mutex mutex_;
    std::unordered_map<Key, Entry, Hash> entries_;
    std::uint64_t clock_ = 0;
};

}  // namespace vantry
