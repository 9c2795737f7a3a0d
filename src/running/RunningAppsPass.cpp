#include "running/RunningAppsPass.h"

#include <unicode/unistr.h>

#include <algorithm>

namespace vantry {

std::map<std::string, AppBentoEvidence::AwakeClaim> awakeClaims(
    const std::vector<RunningApp>& apps, const std::optional<std::vector<SleepAssertions::Holder>>& holders, Date now) {
    std::map<std::string, AppBentoEvidence::AwakeClaim> claims;
    if (!holders) return claims;
    std::vector<const SleepAssertions::Holder*> kept;
    for (const auto& holder : *holders) {
        if (SleepAssertions::preventingKinds().contains(holder.kind)) kept.push_back(&holder);
    }
    if (kept.empty()) return claims;
    for (const auto& app : apps) {
        const SleepAssertions::Holder* longest = nullptr;
        for (const auto* holder : kept) {
            if (std::find(app.pids.begin(), app.pids.end(), holder->pid) == app.pids.end()) continue;
            if (!longest || holder->held > longest->held) longest = holder;
        }
        if (!longest) continue;
        const auto held = std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(longest->held));
        claims[app.bundlePath] = {now - held, longest->held};
    }
    return claims;
}

std::map<std::string, std::vector<double>> awakeHours(const std::optional<std::vector<AwakeHour>>& hours) {
    std::map<std::string, std::vector<double>> result;
    if (!hours) return result;
    for (const auto& hour : *hours) {
        for (const auto& share : hour.holders) {
            if (hour.hour < 0 || hour.hour > 23) continue;
            auto [at, inserted] = result.try_emplace(share.id, std::vector<double>(24, 0.0));
            at->second[static_cast<std::size_t>(hour.hour)] = share.fraction;
        }
    }
    return result;
}

std::set<std::string> playingApps(const std::vector<RunningApp>& apps, const std::set<std::int32_t>& audioPids) {
    std::set<std::string> playing;
    if (audioPids.empty()) return playing;
    for (const auto& app : apps) {
        if (std::any_of(app.pids.begin(), app.pids.end(), [&](std::int32_t pid) { return audioPids.contains(pid); })) {
            playing.insert(app.bundlePath);
        }
    }
    return playing;
}

bool nameMatchesSearch(const std::string& name, const std::string& search) {
    icu::UnicodeString needle = icu::UnicodeString::fromUTF8(search);
    needle.trim();
    if (needle.isEmpty()) return true;
    needle.foldCase();
    icu::UnicodeString haystack = icu::UnicodeString::fromUTF8(name);
    haystack.foldCase();
    return haystack.indexOf(needle) >= 0;
}

RunningAppsPass RunningAppsPass::compute(const std::vector<RunningApp>& apps, const AppBentoEvidence& evidence,
                                         RunningReading reading, AppBentoScope scope, const std::string& search,
                                         Date now, const icu::Calendar& calendar,
                                         const std::function<std::vector<AppTile>(std::vector<AppTile>)>& arrange) {
    RunningAppsPass pass;
    pass.all = composeAppTiles(apps, evidence, reading, now, calendar);
    std::vector<AppTile> shown;
    for (auto& tile : applyScope(scope, pass.all)) {
        if (nameMatchesSearch(tile.app.name, search)) shown.push_back(std::move(tile));
    }
    pass.tiles = arrange ? arrange(std::move(shown)) : std::move(shown);
    pass.headline = AppBentoHeadline::compose(pass.all, evidence.installedGB);
    pass.ledger = AppBentoLedger::tally(pass.all);
    return pass;
}

std::vector<std::string> RunningAppsPass::ids() const {
    std::vector<std::string> out;
    out.reserve(tiles.size());
    for (const auto& tile : tiles) out.push_back(tile.id());
    return out;
}

std::vector<SelectedAppRecord> RunningAppsPass::selectedApps(const std::set<std::string>& ids) const {
    std::vector<SelectedAppRecord> out;
    for (const auto& tile : tiles) {
        if (!ids.contains(tile.id())) continue;
        out.push_back({tile.id(), tile.app.name, tile.app.bundlePath, !tile.app.pause.pausable.empty()});
    }
    return out;
}

std::vector<ProcessToken> RunningAppsPass::pausableProcesses(const std::set<std::string>& ids) const {
    std::vector<ProcessToken> out;
    for (const auto& tile : tiles) {
        if (!ids.contains(tile.id())) continue;
        for (const auto& token : tile.app.tokens(tile.app.pause.pausable)) out.push_back(token);
    }
    return out;
}

std::vector<RunningApp> RunningAppsPass::apps(const std::set<std::string>& ids) const {
    std::vector<RunningApp> out;
    for (const auto& tile : tiles) {
        if (ids.contains(tile.id())) out.push_back(tile.app);
    }
    return out;
}

std::vector<ProcessToken> RunningAppsPass::pausedProcesses() const {
    std::vector<ProcessToken> out;
    for (const auto& tile : all) {
        for (const auto& token : tile.app.tokens(tile.app.pause.paused)) out.push_back(token);
    }
    return out;
}

}  // namespace vantry
