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

// A page's key read through its rows of `DesktopTweakKeys`, in the page's
// terms: the first row the desktop holds a readable value for; none when
// the desktop has no such key or holds nothing readable. Runs on the tweak
// service's lane (inside `perform`).
std::optional<PreferenceValue> readMappedKey(PreferenceDomainWriting& prefs, std::string_view domain,
                                             std::string_view key, DesktopFamily family);
// Whether the key has a row here whose desktop key the desktop has now.
bool hasMappedKey(PreferenceDomainWriting& prefs, std::string_view domain, std::string_view key,
                  DesktopFamily family);

// Writes page keys of one page domain (a none value resets) through the
// tweak service's `apply`, as the desktop's keys in its units, so the ledger
// records each: a key goes to every one of its desktop keys the desktop has
// (GTK 4's and GTK 3's), one `apply` per desktop domain. A key none of whose
// desktop keys is here is `unavailable`, a value that cannot be given in the
// desktop's terms `notWritten`, and then nothing is written; otherwise the
// first domain's failure is the outcome.
QCoro::Task<TweakOutcome> writeMappedKeys(SystemTweakService& tweaks, std::string domain,
                                          std::vector<PreferenceChange> changes, DesktopFamily family, Log log);

}  // namespace vantry
