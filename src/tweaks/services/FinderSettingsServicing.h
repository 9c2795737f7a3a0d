#pragma once

#include "tweaks/FinderSettings.h"
#include "tweaks/PreferenceValue.h"
#include "tweaks/TweakOutcome.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

namespace vantry {

// The file manager settings as the files page reaches them, in the page's keys.
class FinderSettingsServicing {
public:
    virtual ~FinderSettingsServicing() = default;

    // The keys with a counterpart on this desktop now.
    virtual QCoro::Task<std::vector<FinderKey>> availableKeys() = 0;
    // Never fails: what cannot be read is absent.
    virtual QCoro::Task<FinderConfiguration> load() = 0;
    // Writes one key through the tweak service (none: the desktop's default).
    virtual QCoro::Task<TweakOutcome> set(FinderKey key, std::optional<PreferenceValue> value) = 0;
    // The file manager picks its settings up live, so nothing is signalled.
    virtual PipelineStep relaunchFinder() = 0;
};

}  // namespace vantry
