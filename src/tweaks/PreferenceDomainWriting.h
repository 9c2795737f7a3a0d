#pragma once

#include "tweaks/PreferenceValue.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace vantry {

// The preference layer's failure: the store refused to synchronize a domain.
struct PreferenceStoreError {
    // `locked`: the system's settings lock a key that was to change;
    // `unchanged`: every key that did not take reads back what it held.
    enum class Kind { synchronizeFailed, locked, unchanged };
    Kind kind = Kind::synchronizeFailed;
    std::string domain;

    std::string userMessage() const;
    friend bool operator==(const PreferenceStoreError&, const PreferenceStoreError&) = default;
};

// The whole numbers a key takes, both ends included.
struct IntegerRange {
    std::int64_t lowest = 0;
    std::int64_t highest = 0;
    friend bool operator==(const IntegerRange&, const IntegerRange&) = default;
};

// The seam through which the tweak services read and write other programs'
// preferences, for the current user and any host.
class PreferenceDomainWriting {
public:
    virtual ~PreferenceDomainWriting() = default;

    // The key's value, or none when it is not set or of another type.
    virtual std::optional<PreferenceValue> copyValue(const std::string& key, const std::string& domain) = 0;
    // Writes the key; none removes it so the owner falls back to its default.
    virtual void setValue(const std::string& key, const std::optional<PreferenceValue>& value,
                          const std::string& domain) = 0;
    virtual std::expected<void, PreferenceStoreError> synchronize(const std::string& domain) = 0;

    // The key's value as a ledger can record it: none when it is unset,
    // `unrecordable` when it holds a value of a type outside the four (an
    // array, a tuple), which a revert could not write back, and `unreadable`
    // when the store could not say what it holds (its reader failed), which
    // must never be taken for unset.
    enum class ReadRefusal { unrecordable, unreadable };
    virtual std::expected<std::optional<PreferenceValue>, ReadRefusal> copyValueForLedger(const std::string& key,
                                                                                         const std::string& domain) {
        return copyValue(key, domain);
    }
    // Whether the key exists in this store now (a store of another program's
    // settings may lack a schema or its tool).
    virtual bool hasKey(const std::string& key, const std::string& domain) {
        (void)key;
        (void)domain;
        return true;
    }
    // The range of a whole-number key as the store declares it (its type's
    // bounds when it names no narrower range); none for a key of another
    // kind or a store that does not say.
    virtual std::optional<IntegerRange> integerRange(const std::string& key, const std::string& domain) {
        (void)key;
        (void)domain;
        return std::nullopt;
    }
};

}  // namespace vantry
