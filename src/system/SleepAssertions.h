#pragma once

#include "model/SignerIdentity.h"
#include "platform/ProcessTable.h"
#include "platform/RepeatingFailure.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry::SleepAssertions {

// One process holding the machine or its display awake (a logind inhibitor
// here), and for how long.
struct Holder {
    std::int32_t pid = 0;
    std::string process;
    std::string kind;   // "PreventUserIdleSystemSleep", ...
    double held = 0;    // seconds
    // `held` is a lower bound: the holder was holding when first seen.
    bool heldAtLeast = false;

    // One process appears once per kind.
    std::string id() const { return std::to_string(pid) + "-" + kind; }
    friend bool operator==(const Holder&, const Holder&) = default;
};

// The five kinds that keep the Mac or its display awake.
const std::set<std::string>& preventingKinds();

// Holders of preventing kinds held at least `minimumSeconds`, longest first
// (the larger pid first on equal times).
std::vector<Holder> sleepPreventers(const std::vector<Holder>& holders, double minimumSeconds);

using SignerLookup = std::function<std::optional<SignerIdentity>(const std::string& path)>;

// The first sleep preventer that is not a macOS system executable; one whose
// executable cannot be read counts as not a system one.
std::optional<Holder> firstNonSystemHolder(
    const std::vector<Holder>& holders, double minimumSeconds, const ProcessTable& table = ProcessTable::system(),
    const SignerLookup& signers = [](const std::string& path) { return cachedSignerIdentity(path); });

// The preventing holder held longest (the first on equal times).
std::optional<Holder> topPreventer(const std::vector<Holder>& holders);

}  // namespace vantry::SleepAssertions
