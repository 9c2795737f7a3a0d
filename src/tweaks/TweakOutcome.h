#pragma once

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
    // The desktop refused the write or did not confirm it.
    notWritten,
    // No desktop key stands for the setting here.
    unavailable,
};

// The error toast for an outcome other than `applied` ("" for `applied`).
std::string tweakFailureMessage(TweakOutcome outcome, const std::string& key);

}  // namespace vantry
