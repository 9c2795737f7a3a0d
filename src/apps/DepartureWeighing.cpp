#include "apps/DepartureWeighing.h"

#include "apps/FootprintMatchKeys.h"
#include "base/TextCase.h"

#include <algorithm>
#include <cctype>

namespace vantry::DepartureWeighing {
namespace {

std::string trimmedSlashes(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
    return std::string(path);
}

std::pair<std::string, std::string> baseAndExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {std::string(name), ""};
    return {std::string(name.substr(0, dot)), std::string(name.substr(dot))};
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](unsigned char c) { return std::isdigit(c) != 0; });
}

// " 2", " copy", " copy 2": what a file manager appends to a second copy.
bool isCopySuffix(std::string_view rest) {
    if (!rest.starts_with(' ')) return false;
    rest.remove_prefix(1);
    if (allDigits(rest)) return true;
    if (!rest.starts_with("copy")) return false;
    rest.remove_prefix(4);
    return rest.empty() || (rest.starts_with(' ') && allDigits(rest.substr(1)));
}

std::optional<std::string> lowerID(const AppLedgerRecord& record) {
    if (!record.identity.bundleID) return std::nullopt;
    return lowercased(*record.identity.bundleID);
}

}  // namespace

std::set<std::string> trashedNames(const std::set<std::string>& paths, std::string_view trashFolder) {
    const std::string folder = trimmedSlashes(trashFolder);
    std::set<std::string> names;
    if (folder.empty()) return names;
    for (const auto& raw : paths) {
        const std::string path = trimmedSlashes(raw);
        const auto slash = path.rfind('/');
        if (slash == std::string::npos) continue;
        const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
        const std::string name = path.substr(slash + 1);
        if (parent == folder && !name.empty()) names.insert(name);
    }
    return names;
}

bool nameMatchesBundle(std::string_view trashedName, std::string_view bundlePath) {
    const std::string path = trimmedSlashes(bundlePath);
    const auto slash = path.rfind('/');
    const auto [bundleBase, bundleExt] = baseAndExtension(slash == std::string::npos ? path : path.substr(slash + 1));
    const auto [base, ext] = baseAndExtension(trashedName);
    if (lowercased(ext) != lowercased(bundleExt) || bundleBase.empty()) return false;
    const std::string lowerBase = lowercased(base);
    const std::string lowerBundle = lowercased(bundleBase);
    if (lowerBase == lowerBundle) return true;
    return lowerBase.starts_with(lowerBundle) && isCopySuffix(std::string_view(lowerBase).substr(lowerBundle.size()));
}

Verdict weigh(const Input& input) {
    Verdict verdict;
    const std::optional<std::string> own = input.ownBundleID ? std::optional(lowercased(*input.ownBundleID))
                                                             : std::nullopt;
    for (const auto& record : input.records) {
        const std::string& key = record.bundlePath;
        const std::string& name = record.identity.displayName;
        const auto previousAt = input.pending.find(key);
        const Pending* previous = previousAt == input.pending.end() ? nullptr : &previousAt->second;
        const auto id = lowerID(record);

        const Clock::time_point noticedAt = previous ? previous->noticedAt : input.now;
        bool inTheTrash = previous && previous->inTheTrash;
        if (!inTheTrash) {
            inTheTrash = std::ranges::any_of(input.trashedNames, [&](const std::string& trashed) {
                if (nameMatchesBundle(trashed, key)) return true;
                const auto read = input.trashedBundleIDs.find(trashed);
                return id && read != input.trashedBundleIDs.end() && read->second == *id;
            });
        }
        const bool recent = !input.departedKeys.contains(key) && (input.now - noticedAt) < kWindow;
        bool running = false;
        if (id) {
            if (id->starts_with("com.apple.") || (own && *own == *id)) continue;
            running = input.running.contains(*id);
        }
        if (std::ranges::any_of(input.onDisk, [&](const BundleOnDisk& b) { return b.bundlePath == key; })) {
            if (previous) verdict.back.push_back(record);
            continue;
        }
        if (id) {
            const auto moved = std::ranges::find_if(input.onDisk, [&](const BundleOnDisk& b) {
                return b.bundleID && lowercased(*b.bundleID) == *id;
            });
            if (moved != input.onDisk.end()) {
                verdict.moved.emplace_back(record, moved->bundlePath);
                continue;
            }
        }
        if (record.identity.teamID) {
            const std::string squashed = normalizedToken(name);
            if (squashed.size() > 4) {
                const auto moved = std::ranges::find_if(input.onDisk, [&](const BundleOnDisk& b) {
                    if (b.teamID != record.identity.teamID) return false;
                    const std::string other = normalizedToken(b.name);
                    return other.size() >= 5 && other == squashed;
                });
                if (moved != input.onDisk.end()) {
                    verdict.moved.emplace_back(record, moved->bundlePath);
                    continue;
                }
            }
        }
        if (!running && (inTheTrash || !recent)) {
            verdict.gone.push_back(record);
            continue;
        }
        const Clock::time_point stamp = running ? input.now : noticedAt;
        verdict.pending[key] = Pending{record, stamp, inTheTrash};
        if (!previous)
            verdict.startedWaiting.emplace_back(name, running ? WaitReason::stillRunning : WaitReason::window);
        verdict.waiting.push_back(record);
    }
    std::stable_sort(verdict.gone.begin(), verdict.gone.end(), [](const AppLedgerRecord& a, const AppLedgerRecord& b) {
        if (a.lastSeen != b.lastSeen) return a.lastSeen > b.lastSeen;
        return a.identity.displayName < b.identity.displayName;
    });
    return verdict;
}

std::optional<Clock::duration> recheckDelay(const std::map<std::string, Pending>& pending, Clock::time_point now,
                                            const std::set<std::string>& running) {
    std::optional<Clock::time_point> earliest;
    for (const auto& [key, departure] : pending) {
        const auto id = lowerID(departure.record);
        if (id && running.contains(*id)) continue;  // its exit brings the next weighing
        const auto end = departure.noticedAt + kWindow;
        if (!earliest || end < *earliest) earliest = end;
    }
    if (!earliest) return std::nullopt;
    using namespace std::chrono_literals;
    const Clock::duration delay = (*earliest - now) + 250ms;
    return std::max<Clock::duration>(delay, 500ms);
}

std::string_view reasonText(WaitReason reason) {
    return reason == WaitReason::stillRunning ? "it to stop running" : "the window";
}

}  // namespace vantry::DepartureWeighing
