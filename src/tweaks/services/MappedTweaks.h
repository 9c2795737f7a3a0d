#pragma once

#include "platform/Log.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/PreferenceLedgerEntry.h"
#include "tweaks/PreferenceDomainWriting.h"
#include "tweaks/TweakOutcome.h"

#include <QCoro/QCoroTask>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

class SystemTweakService;

// A page's key read through its row of `DesktopTweakKeys`, in the page's
// terms; none when the desktop has no such key or holds nothing readable.
// Runs on the tweak service's lane (inside `perform`).
std::optional<PreferenceValue> readMappedKey(PreferenceDomainWriting& prefs, std::string_view domain,
                                             std::string_view key, DesktopFamily family);
// Whether the key has a row here and the desktop has its key now.
bool hasMappedKey(PreferenceDomainWriting& prefs, std::string_view domain, std::string_view key,
                  DesktopFamily family);

// Writes page keys of one page domain (a none value resets) through the tweak service's `apply`, as the desktop's
// keys in its units, so the ledger records them; all must map to one
// desktop domain. A key with no row here is `unavailable`, a value that
// cannot be given in the desktop's terms `notWritten`, and nothing is written.
QCoro::Task<TweakOutcome> writeMappedKeys(SystemTweakService& tweaks, std::string domain,
                                          std::vector<PreferenceChange> changes, DesktopFamily family, Log log);

}  // namespace vantry
