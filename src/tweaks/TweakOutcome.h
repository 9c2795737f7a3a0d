#pragma once

#include "base/Outcome.h"

#include <string>

namespace vantry {

// How one write through the tweak service went.
enum class TweakOutcome {
    applied,
    // The key holds a value the ledger could not put back (an array, a
    // tuple), so it was left alone.
    refusedUnrecordable,
    // What the key holds now could not be read, so nothing could put it back.
    refusedUnreadable,
    // The key reads back neither the new value nor the old one (something
    // else, or nothing could be read): the desktop did not confirm the write.
    notWritten,
    // The key reads back what it held before, whatever the tool said.
    unchanged,
    // No desktop key stands for the setting here.
    unavailable,
    // The system's settings lock the key (a dconf lock): no write can land.
    locked,
};

// The error toast for an outcome other than `applied` ("" for `applied`);
// `key` is the desktop's own name of the setting.
std::string tweakFailureMessage(TweakOutcome outcome, const std::string& key);

// How the write ended, as every act says it: applied is done (read back);
// a change the desktop did not take, or one Vantry could not put back
// later, is refused; a setting this desktop lacks is unavailable; a value
// that could not be read is could not read.
Outcome tweakOutcome(TweakOutcome outcome);

}  // namespace vantry
