#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>

namespace vantry {

// A memo for cheap lookups on one thread that never grows past its limit:
// when it holds `limit` entries or more as a new entry is about to be
// stored, it is emptied first, and the new entry is then stored. No lock.
template <class Key, class Value, class Hash = std::hash<Key>>
class EmptyingMemo {
public:
    explicit EmptyingMemo(std::size_t limit) : limit_(limit) {}

    std::optional<Value> value(const Key& key) const {
        auto found = entries_.find(key);
        if (found == entries_.end()) return std::nullopt;
        return found->second;
    }

    void store(const Key& key, Value value) {
        if (!entries_.contains(key) && entries_.size() >= limit_) entries_.clear();
        entries_.insert_or_assign(key, std::move(value));
    }

    // The value for the key, computed and stored on a miss.
    template <class Compute>
    Value valueOr(const Key& key, Compute&& compute) {
        if (auto found = entries_.find(key); found != entries_.end()) return found->second;
        Value computed = compute();
        store(key, computed);
        return computed;
    }

    std::size_t count() const { return entries_.size(); }
    std::size_t limit() const { return limit_; }
    void clear() { entries_.clear(); }

private:
    std::size_t limit_;
    std::unordered_map<Key, Value, Hash> entries_;
};

}  // namespace vantry
