#pragma once

#include "tweaks/KeyboardSettings.h"
#include "tweaks/PreferenceValue.h"
#include "tweaks/TweakOutcome.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <vector>

namespace vantry {

// The keyboard settings as the keyboard page reaches them, in the page's
// keys and units.
class KeyboardSettingsServicing {
public:
    virtual ~KeyboardSettingsServicing() = default;

    // The keys that have a counterpart on this desktop now, in the page's order.
    virtual QCoro::Task<std::vector<KeyboardKey>> availableKeys() = 0;
    // Never fails: what cannot be read is absent.
    virtual QCoro::Task<KeyboardConfiguration> load() = 0;
    // Writes one key through the tweak service (none: the desktop's default).
    virtual QCoro::Task<TweakOutcome> set(KeyboardKey key, std::optional<PreferenceValue> value) = 0;
};

}  // namespace vantry
