#include "processes/SleepAssertions.h"
#include "base/Text.h"

#include "platform/Log.h"

#include <algorithm>
#include <cstdlib>

namespace vantry::SleepAssertions {

namespace {

constexpr double kToolTimeLimit = 20;

std::optional<double> readNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::optional<Holder> parseLine(const std::string& line) {
    std::string rest = line.substr(4);
    auto open = rest.find('(');
    auto close = rest.find(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
    std::string number = rest.substr(0, open);
    const auto pid = wholeNumber<std::int32_t>(number);
    if (!pid) return std::nullopt;
    Holder holder;
    holder.pid = *pid;
    holder.process = rest.substr(open + 1, close - open - 1);
    auto bracket = rest.find(']');
    if (bracket == std::string::npos) return std::nullopt;
    std::string after = trimmed(std::string_view(rest).substr(bracket + 1), " \t");
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= after.size()) {
        auto space = after.find(' ', start);
        if (space == std::string::npos) space = after.size();
        if (space > start) pieces.push_back(after.substr(start, space - start));
        start = space + 1;
    }
    if (pieces.size() < 2) return std::nullopt;
    std::vector<std::string> clock;
    start = 0;
    while (start <= pieces[0].size()) {
        auto colon = pieces[0].find(':', start);
        if (colon == std::string::npos) colon = pieces[0].size();
        clock.push_back(pieces[0].substr(start, colon - start));
        start = colon + 1;
    }
    if (clock.size() != 3) return std::nullopt;
    auto hours = readNumber(clock[0]);
    auto minutes = readNumber(clock[1]);
    auto seconds = readNumber(clock[2]);
    if (!hours || !minutes || !seconds) return std::nullopt;
    holder.held = *hours * 3600 + *minutes * 60 + *seconds;
    holder.kind = pieces[1];
    return holder;
}

}  // namespace

const std::set<std::string>& preventingKinds() {
    static const std::set<std::string> kinds{"PreventUserIdleSystemSleep", "PreventSystemSleep", "NoIdleSleepAssertion",
                                             "PreventUserIdleDisplaySleep", "PreventDisplaySleep"};
    return kinds;
}

std::vector<Holder> parse(const std::string& output) {
    std::vector<Holder> holders;
    std::size_t start = 0;
    while (start < output.size()) {
        auto newline = output.find('\n', start);
        if (newline == std::string::npos) newline = output.size();
        std::string line = trimmed(std::string_view(output).substr(start, newline - start), " \t");
        start = newline + 1;
        if (!line.starts_with("pid ")) continue;
        if (auto holder = parseLine(line)) holders.push_back(std::move(*holder));
    }
    std::stable_sort(holders.begin(), holders.end(), [](const Holder& a, const Holder& b) { return a.held > b.held; });
    return holders;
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
