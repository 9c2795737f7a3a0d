#include "leftovers/LeftoverJudge.h"

#include "apps/FootprintMatchKeys.h"
#include "base/TextCase.h"

#include <algorithm>
#include <chrono>

namespace vantry::LeftoverJudge {

namespace {

bool inForce(const std::set<LeftoverVeto>& vetoes, LeftoverVeto veto) { return vetoes.contains(veto); }

LeftoverVerdict kept(LeftoverVeto veto) { return {LeftoverVerdict::Kept{veto}}; }

LeftoverVerdict attributed(LeftoverOwner owner, LeftoverProof proof) {
    return {LeftoverVerdict::Attributed{std::move(owner), std::move(proof)}};
}

bool squashesMatch(std::string_view a, std::string_view b) {
    const std::string left = normalizedToken(a);
    return left.size() >= 3 && left == normalizedToken(b);
}

bool equalsOrBeginsWithDot(const std::string& identifier, std::string_view vendor) {
    return identifier == vendor || (identifier.size() > vendor.size() && identifier.starts_with(vendor) &&
                                    identifier[vendor.size()] == '.');
}

// The path is the candidate's, or lies inside it.
bool liesWithin(const std::string& path, const std::string& candidate) {
    if (path == candidate) return true;
    const std::string folder = candidate.ends_with('/') ? candidate : candidate + "/";
    return path.starts_with(folder);
}

bool anyWithin(const std::set<std::string>& paths, const std::string& candidate) {
    return std::ranges::any_of(paths, [&](const std::string& path) { return liesWithin(path, candidate); });
}

LeftoverOwner departureOwner(const LeftoverDeparture& departure) {
    return {departure.name, departure.bundleID, departure.ledgerKey, departure.departedOn};
}

// Step 8 of the decision: only an attributed verdict goes through.
LeftoverVerdict finalVetoes(LeftoverVerdict result, const LeftoverCandidate& candidate,
                            const LeftoverIdentitySets& sets, const std::set<LeftoverVeto>& vetoes, Date now) {
    if (!result.attributed()) return result;
    if (inForce(vetoes, LeftoverVeto::loadedLaunchJob) && anyWithin(sets.loadedJobProgramPaths, candidate.path))
        return kept(LeftoverVeto::loadedLaunchJob);
    if (inForce(vetoes, LeftoverVeto::openByRunningProcess) && anyWithin(sets.openPaths, candidate.path))
        return kept(LeftoverVeto::openByRunningProcess);
    if (!candidate.newestContentWrite) {
        return inForce(vetoes, LeftoverVeto::unreadableDate) ? kept(LeftoverVeto::unreadableDate) : result;
    }
    if (inForce(vetoes, LeftoverVeto::gracePeriod)) {
        const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(now - *candidate.newestContentWrite).count();
        // Truncated toward zero; a write dated in the future keeps the entry.
        const auto days = static_cast<long long>(seconds / 86400.0);
        if (days < kGracePeriodDays || seconds < 0) {
            // What an app the ledger saw leave left is shown kept until the period ends, never hidden.
            const LeftoverOwner& owner = result.attributed()->owner;
            if (!owner.ledgerKey || seconds < 0) return kept(LeftoverVeto::gracePeriod);
            return {LeftoverVerdict::Kept{LeftoverVeto::gracePeriod, {}, owner,
                                          *candidate.newestContentWrite + std::chrono::days(kGracePeriodDays)}};
        }
    }
    return result;
}

// An app Vantry saw leave owns what carries its own identifier: the other
// apps of its vendor (desktop ids share "org.gnome", "io.github" and the
// like) keep only what is named by the vendor itself.
bool departedOwnIdentifier(const std::vector<std::string>& lower, const LeftoverIdentitySets& sets) {
    if (lower.size() < 2) return false;
    return std::ranges::any_of(sets.departed, [&](const LeftoverDeparture& departure) {
        return departure.bundleID && std::find(lower.begin(), lower.end() - 1, lowercased(*departure.bundleID)) != lower.end() - 1;
    });
}

}  // namespace

bool appGroupClaimed(std::string_view name, const LeftoverIdentitySets& sets) {
    const std::string lower = lowercased(name);
    return std::ranges::any_of(sets.installedAppGroupIDs, [&](const std::string& group) {
        return group == lower || nameBeginsWith(name, group);
    });
}

bool vendorStillPresent(std::string_view vendor, const LeftoverIdentitySets& sets) {
    if (vendor.find('.') == std::string_view::npos) return false;
    const auto matches = [&](const std::string& identifier) { return equalsOrBeginsWithDot(identifier, vendor); };
    if (std::ranges::any_of(sets.installedBundleIDs, matches) || std::ranges::any_of(sets.bundleIDsOnDisk, matches)) return true;
    return std::ranges::any_of(sets.loadedJobLabels, [&](const std::string& label) { return matches(lowercased(label)); });
}

std::optional<LeftoverSystemEvidence> systemEvidence(std::string_view name, const LeftoverIdentitySets& sets) {
    const std::string lower = lowercased(name);
    for (const auto& label : sets.loadedJobLabels) {
        std::string_view rest(label);
        while (!rest.empty() && rest.back() == '.') rest.remove_suffix(1);
        const auto dot = rest.rfind('.');
        const std::string last(dot == std::string_view::npos ? rest : rest.substr(dot + 1));
        if (!last.empty() && lowercased(last) == lower) return LeftoverSystemEvidence::loadedSystemJob;
    }
    const auto equal = [&](const std::string& item) { return lowercased(item) == lower; };
    if (std::ranges::any_of(sets.systemExecutableNames, equal)) return LeftoverSystemEvidence::systemExecutable;
    if (std::ranges::any_of(sets.systemFrameworkNames, equal)) return LeftoverSystemEvidence::systemFramework;
    return std::nullopt;
}

bool namesMatch(std::string_view a, std::string_view b) {
    return nameBeginsWith(a, b) || nameBeginsWith(b, a) || lowercased(a) == lowercased(b) || squashesMatch(a, b);
}

LeftoverVerdict judgeIdentifier(std::string_view identifier, const LeftoverCandidate& candidate,
                                const LeftoverIdentitySets& sets, const std::set<LeftoverVeto>& vetoes) {
    std::string core = withoutTeamPrefix(identifier);
    if (lowercased(core).starts_with("group.")) core.erase(0, 6);
    const std::vector<std::string> forms = lineage(core);
    std::vector<std::string> lower;
    for (const auto& form : forms) lower.push_back(lowercased(form));
    // The index answers from a reading it keeps a while: an id a departure
    // Vantry recorded names is installed only by what the live register says.
    const auto departedID = [&](const std::string& id) {
        return std::ranges::any_of(sets.departed, [&](const LeftoverDeparture& departure) {
            return departure.bundleID && lowercased(*departure.bundleID) == id;
        });
    };
    const auto installed = [&](const std::string& id) {
        return sets.installedBundleIDs.contains(id) || (sets.bundleIDsOnDisk.contains(id) && !departedID(id));
    };

    if (inForce(vetoes, LeftoverVeto::installedBundleID) && !lower.empty() && installed(lower.front()))
        return kept(LeftoverVeto::installedBundleID);
    if (inForce(vetoes, LeftoverVeto::installedAncestor) && lower.size() >= 2 &&
        std::any_of(lower.begin() + 1, lower.end(), installed))
        return kept(LeftoverVeto::installedAncestor);
    if (inForce(vetoes, LeftoverVeto::appGroupClaimed) &&
        (appGroupClaimed(identifier, sets) || appGroupClaimed(candidate.name, sets)))
        return kept(LeftoverVeto::appGroupClaimed);
    const bool apple = std::ranges::any_of(forms, [](const std::string& form) {
        std::string bare = withoutTeamPrefix(form);
        if (lowercased(bare).starts_with("group.")) bare.erase(0, 6);
        bare = lowercased(bare);
        return bare == "com.apple" || bare.starts_with("com.apple.");
    });
    if (apple || isAppleIdentifier(identifier)) return {LeftoverVerdict::System{LeftoverSystemEvidence::appleBundleID}};
    if (inForce(vetoes, LeftoverVeto::installedVendor) && !lower.empty() && vendorStillPresent(lower.back(), sets) &&
        !departedOwnIdentifier(lower, sets))
        return kept(LeftoverVeto::installedVendor);

    for (const auto& departure : sets.departed) {
        if (departure.bundleID && std::ranges::find(lower, lowercased(*departure.bundleID)) != lower.end())
            return attributed(departureOwner(departure), {LeftoverProof::Ledger{}});
    }

    LeftoverOwner owner{ownerName(core), core, std::nullopt, std::nullopt};
    for (const auto& form : lower) {
        if (const auto it = sets.ledgerKeysByBundleID.find(form); it != sets.ledgerKeysByBundleID.end()) {
            owner.ledgerKey = it->second;
            break;
        }
    }
    for (const auto& form : lower) {
        if (sets.orphanedReceiptIdentifiers.contains(form)) return attributed(owner, {LeftoverProof::Receipt{form}});
    }
    return attributed(owner, {LeftoverProof::BundleIDAbsent{core}});
}

LeftoverVerdict verdict(const LeftoverCandidate& candidate, const LeftoverIdentitySets& sets,
                        const std::set<LeftoverVeto>& vetoes, const LeftoverCorpusLooking& corpus, Date now) {
    if (inForce(vetoes, LeftoverVeto::identitySetsUnusable) &&
        (sets.installedBundleIDs.empty() || sets.installedAppNames.empty()))
        return kept(LeftoverVeto::identitySetsUnusable);
    if (inForce(vetoes, LeftoverVeto::ownData) &&
        (candidate.name.starts_with("Vantry") || candidate.name.starts_with("com.vantry.")))
        return kept(LeftoverVeto::ownData);

    const std::string base = withoutCopyNumber(withoutFileSuffix(candidate.name));
    std::optional<std::string> identifier;
    if (isUUID(base)) {
        identifier = containerIdentifier(candidate.containerPreferenceNames);
        if (!identifier) return {LeftoverVerdict::Unknown{}};
    } else if (const std::string core = withoutTeamPrefix(base); looksLikeIdentifier(core)) {
        identifier = core;
    } else if (looksLikeIdentifier(base)) {
        identifier = base;
    }
    if (identifier) return finalVetoes(judgeIdentifier(*identifier, candidate, sets, vetoes), candidate, sets, vetoes, now);

    // A snap's folder is its snap's, known by the snap's name alone: no
    // other app's display name, installed or departed, speaks for it, and
    // only the package system's own listing says whether it is installed.
    const bool sandboxed = packageSystemOf(candidate.root, candidate.path) != LeftoverPackageSystem::home;
    const auto decide = [&]() -> LeftoverVerdict {
        const std::string lowerBase = lowercased(base);
        // An app that left under one owner and is still installed under
        // another (a snap, a flatpak) still reads its folder.
        if (!sandboxed && inForce(vetoes, LeftoverVeto::nameMatchesInstalledApp) &&
            std::ranges::any_of(sets.installedAppNames, [&](const std::string& app) { return lowercased(app) == lowerBase; }))
            return kept(LeftoverVeto::nameMatchesInstalledApp);
        for (const auto& departure : sets.departed) {
            const std::string departedID = departure.bundleID ? lowercased(*departure.bundleID) : std::string();
            // A snap's desktop ids are "<snap>_<app>".
            const bool byID = !departedID.empty() &&
                              (departedID == lowerBase || (sandboxed && departedID.starts_with(lowerBase + "_")));
            if (!byID && (sandboxed || (lowercased(departure.name) != lowerBase && !squashesMatch(base, departure.name))))
                continue;
            // Named as the ledger names it; the package system, where it kept a
            // receipt, says what it kept.
            if (sets.orphanedReceiptIdentifiers.contains(lowerBase))
                return attributed(departureOwner(departure), {LeftoverProof::Receipt{lowerBase}});
            return attributed(departureOwner(departure), {LeftoverProof::Ledger{}});
        }
        for (const auto& app : sets.installedAppNames) {
            if (sandboxed || !nameBeginsWith(base, app)) continue;
            if (carriesUUID(base)) {
                if (inForce(vetoes, LeftoverVeto::openByRunningProcess) && sets.runningAppNames.contains(lowercased(app)))
                    return kept(LeftoverVeto::openByRunningProcess);
                return attributed({app, std::nullopt, std::nullopt, std::nullopt}, {LeftoverProof::AbandonedScratch{app}});
            }
            if (inForce(vetoes, LeftoverVeto::nameMatchesInstalledApp)) return kept(LeftoverVeto::nameMatchesInstalledApp);
            break;
        }
        if (const auto evidence = systemEvidence(base, sets)) return {LeftoverVerdict::System{*evidence}};
        // A removed package's folder carries the package's own name.
        if (sets.orphanedReceiptIdentifiers.contains(lowerBase)) {
            LeftoverOwner owner{base, std::nullopt, std::nullopt, std::nullopt};
            if (const auto it = sets.ledgerKeysByName.find(lowerBase); !sandboxed && it != sets.ledgerKeysByName.end())
                owner.ledgerKey = it->second;
            return attributed(owner, {LeftoverProof::Receipt{lowerBase}});
        }
        if (sandboxed) return {LeftoverVerdict::Unknown{}};
        const auto match = corpus.match(candidate);
        if (!match) return {LeftoverVerdict::Unknown{}};
        if (inForce(vetoes, LeftoverVeto::nameMatchesInstalledApp)) {
            for (const auto& vendor : match->vendorNames) {
                if (std::ranges::any_of(sets.installedAppNames, [&](const std::string& app) { return namesMatch(vendor, app); }))
                    return kept(LeftoverVeto::nameMatchesInstalledApp);
            }
        }
        LeftoverOwner owner{match->appName, std::nullopt, std::nullopt, std::nullopt};
        if (const auto it = sets.ledgerKeysByName.find(lowercased(match->appName)); it != sets.ledgerKeysByName.end())
            owner.ledgerKey = it->second;
        return attributed(owner, {LeftoverProof::Corpus{match->caskToken, match->sharedUmbrella}});
    };
    return finalVetoes(decide(), candidate, sets, vetoes, now);
}

}  // namespace vantry::LeftoverJudge
