/*
 * Searches folders that bear the name of an app's maker and collects the entries in them that can
 * be attributed to the app. Each entry is judged first, and one that was not attributed is entered
 * only if its own name also matches the maker. Every level writes into the caller's findings
 * through keepStronger and draws on one shared budget. For that reason reportStop gives the full
 * picture only after the last descent.
 */
#include "apps/FootprintDescent.h"

#include "apps/FootprintBlindSpots.h"
#include "apps/FootprintCandidate.h"
#include "base/PathText.h"
#include "base/TextCase.h"
#include "platform/Log.h"
#include "platform/PathStandardization.h"
#include "processes/SpeedDiagnosis.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>

namespace vantry {

const Log& huntLog() {
    static const Log log("footprint-hunt");
    return log;
}

bool insideBundle(const std::string& standardPath, const std::string& bundleKey) {
    // The character after the prefix must be a slash, so for "/Apps/Foo.app" the path
    // "/Apps/Foo.app/x" counts as inside but "/Apps/Foo.app2" does not. The size test keeps that
    // index in range.
    return standardPath == bundleKey ||
           (standardPath.size() > bundleKey.size() && standardPath.starts_with(bundleKey) &&
            standardPath[bundleKey.size()] == '/');
}

void keepStronger(FootprintFindings& findings, const std::string& standardPath, AttributedPath found) {
    auto existing = findings.find(standardPath);
    if (existing != findings.end() && existing->second.confidence >= found.confidence) return;
    findings.insert_or_assign(standardPath, std::move(found));
}

bool isReadableByUser(const std::string& path) { return ::access(path.c_str(), R_OK) == 0; }

std::optional<std::vector<std::string>> listEntryNames(const std::string& folder) {
    DIR* stream = ::opendir(folder.c_str());
    if (!stream) return std::nullopt;
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(stream)) {
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // The name is copied because the view points into the directory entry, which the next
        // readdir may overwrite.
        names.emplace_back(name);
    }
    ::closedir(stream);
    return names;
}

void FootprintDescent::descend(const std::string& folder, bool declared, int depth, const std::string& bundleKey,
                               const FootprintSurface& surface, FootprintFindings& findings) const {
    // Tested before the budget, so a folder that is too deep is not counted as skipped. With
    // maxDepth 2, calls at depth 1 and 2 list their folder and a call at depth 3 returns.
    if (depth > limits.maxDepth) return;
    if (budget->directories >= limits.maxDirectories) {
        ++budget->skipped;
        return;
    }
    // Counted before the folder is opened, so one that fails to open still uses up a place. The
    // counters sit behind a pointer, which lets this const method change them.
    ++budget->directories;

    auto listed = listEntryNames(folder);
    if (!listed) {
        FootprintBlindSpots::record(folder, "the folder would not open", FootprintBlindSpots::Kind::couldNotLook);
        return;
    }
    std::vector<std::string> names = std::move(*listed);
    // readdir promises no order, so sorting before the cut makes the same names survive on each
    // run over the same contents.
    std::sort(names.begin(), names.end());
    // A negative limit becomes zero here; cast directly, it would turn into a huge unsigned
    // number.
    const bool tooMany = names.size() > static_cast<std::size_t>(std::max(0, limits.maxEntriesPerDirectory));
    if (tooMany) names.resize(static_cast<std::size_t>(std::max(0, limits.maxEntriesPerDirectory)));

    for (const auto& name : names) {
        if (name.starts_with('.')) continue;
        const std::string child = joinPath(folder, name);
        if (isSiblingFolder(name, siblingBundleIDs, siblingNames)) continue;
        FootprintCandidate candidate{child, lowercased(name), std::nullopt, std::nullopt,
                                     declared ? CandidateSurface::vendorDeclared : CandidateSurface::vendorNamed};
        const std::string standard = standardizePath(child);
        if (!insideBundle(standard, bundleKey)) {
            if (auto attribution = judgeCandidate(candidate, identity, &keys, siblingBundleIDs, siblingNames)) {
                const bool readable = isReadableByUser(child);
                if (!readable) {
                    FootprintBlindSpots::record(child, "this account is not allowed to open it",
                                                FootprintBlindSpots::Kind::sizeIsAFloor);
                }
                // The size stays 0 until measureFootprint fills it in. The last flag is set by an
                // unreadable item as well as by a privileged surface.
                keepStronger(findings, standard,
                             AttributedPath{child, 0, attribution->evidence, confidence(attribution->evidence),
                                            attribution->matchedValue, surface.domain,
                                            !readable || surface.privileged});
                // The attributed folder stands for its whole contents, so entering it would list
                // its parts a second time.
                continue;
            }
        }
        auto maker = vendorFolderMatch(name, keys.declaredVendorTokens, keys.resemblingVendorTokens,
                                       keys.vendorInitials);
        if (maker && isRealDirectory(child)) descend(child, maker->declared, depth + 1, bundleKey, surface, findings);
    }
    if (tooMany) {
        FootprintBlindSpots::record(folder, "it holds more items than one look can cover",
                                    FootprintBlindSpots::Kind::couldNotLook);
    }
}

void FootprintDescent::reportStop() const {
    // Counts the folders turned away; maker folders nested inside those were not seen and are not
    // in the number.
    if (budget->skipped >= 1) {
        huntLog().notice("stopped after {} maker folders — {} more went unopened", limits.maxDirectories,
                         budget->skipped);
    }
}

}  // namespace vantry
