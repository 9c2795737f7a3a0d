#pragma once

#include "platform/Log.h"
#include "tweaks/PreferenceDomainWriting.h"

#include <mutex>
#include <utility>

namespace vantry {

// The one store of other programs' preference domains (the Dock, Finder, the
// global domain...), over the platform's per-domain property-list files. Its
// calls run one at a time, so a caller's reads are ordered with its writes.
class CFPreferenceDomainStore : public PreferenceDomainWriting {
public:
    CFPreferenceDomainStore() : log_("system-prefs") {}

    std::optional<PreferenceValue> copyValue(const std::string& key, const std::string& domain) override;
    void setValue(const std::string& key, const std::optional<PreferenceValue>& value,
                  const std::string& domain) override;
    std::expected<void, PreferenceStoreError> synchronize(const std::string& domain) override;

    // Runs work on the store's executor, between its other calls.
    template <class Work>
    auto perform(Work&& work) {
        std::lock_guard lock(executor_);
        return std::forward<Work>(work)();
    }

private:
    Log log_;
    std::recursive_mutex executor_;
};

}  // namespace vantry
