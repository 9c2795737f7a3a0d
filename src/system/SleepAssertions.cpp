#include "system/SleepAssertions.h"

#include <algorithm>

namespace vantry::SleepAssertions {

const std::set<std::string>& preventingKinds() {
    static const std::set<std::string> kinds{"PreventUserIdleSystemSleep", "PreventSystemSleep", "NoIdleSleepAssertion",
                                             "PreventUserIdleDisplaySleep", "PreventDisplaySleep"};
    return kinds;
}

std::vector<Holder> sleepPreventers(const std::vector<Holder>& holders, double minimumSeconds) {
    std::vector<Holder> preventers;
    for (const auto& holder : holders) {
        if (preventingKinds().contains(holder.kind) && holder.held >= minimumSeconds) preventers.push_back(holder);
    }
    std::stable_sort(preventers.begin(), preventers.end(), [](const Holder& a, const Holder& b) {
        if (a.held != b.held) return a.held > b.held;
        return a.pid > b.pid;
    });
    return preventers;
}

std::optional<Holder> firstNonSystemHolder(const std::vector<Holder>& holders, double minimumSeconds,
                                           const ProcessTable& table, const SignerLookup& signers) {
    for (const auto& holder : sleepPreventers(holders, minimumSeconds)) {
        std::string path = table.readExecutablePath(holder.pid);
        if (path.empty()) return holder;
        auto signer = signers(path);
        if (!signer || signer->trust != SignerIdentity::Trust::appleSystem) return holder;
    }
    return std::nullopt;
}

std::optional<Holder> topPreventer(const std::vector<Holder>& holders) {
    const Holder* top = nullptr;
    for (const auto& holder : holders) {
        if (!preventingKinds().contains(holder.kind)) continue;
        if (!top || holder.held > top->held) top = &holder;
    }
    if (!top) return std::nullopt;
    return *top;
}

}  // namespace vantry::SleepAssertions
