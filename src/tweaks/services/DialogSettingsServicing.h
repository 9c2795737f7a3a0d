#pragma once

#include "tweaks/DialogSettings.h"
#include "tweaks/PreferenceValue.h"
#include "tweaks/TweakOutcome.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// The window and dialog settings as the windows page reaches them, in the page's keys.
class DialogSettingsServicing {
public:
    virtual ~DialogSettingsServicing() = default;

    // The keys with a counterpart on this desktop now.
    virtual QCoro::Task<std::vector<DialogKey>> availableKeys() = 0;
    // Never fails: what cannot be read is absent.
    virtual QCoro::Task<DialogConfiguration> load() = 0;
    // Writes one key through the tweak service (none: the desktop's default).
    virtual QCoro::Task<TweakOutcome> set(DialogKey key, std::optional<PreferenceValue> value) = 0;
};

}  // namespace vantry
