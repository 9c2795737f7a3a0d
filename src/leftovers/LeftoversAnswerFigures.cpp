#include "leftovers/LeftoversAnswerFigures.h"

#include "base/CountWording.h"


namespace vantry {

LeftoversAnswerFigures LeftoversAnswerFigures::of(const std::vector<LeftoverItem>& items) {
    LeftoversAnswerFigures figures;
    for (const auto& item : items) {
        const int proofClass = item.proofClass();
        if (proofClass == 2) continue;
        ++figures.appCount;
        if (!item.isSharedUmbrella()) figures.leftBytes += item.sizeBytes;
        // Watched: a departure Vantry recorded; a package system's receipt
        // is worked out from what is on this computer, like an inference.
        if (item.isWatched()) {
            ++figures.watchedCount;
        } else {
            ++figures.workedOutCount;
        }
        if (proofClass == 0) {
            figures.firmFolderCount += static_cast<std::int64_t>(item.paths.size());
            if (!item.isSharedUmbrella()) figures.firmBytes += item.sizeBytes;
        }
    }
    return figures;
}

std::string LeftoversAnswerFigures::commitLabel(DisposalPreference disposal) const {
    if (firmBytes == 0) return LeftoversWording::emptyFoldersAction(disposal, firmFolderCount);
    return LeftoversWording::removalAction(disposal, LeftoversWording::sizeText(firmBytes));
}

std::optional<std::pair<std::string, std::vector<std::string>>> LeftoversAnswerFigures::headline() const {
    if (appCount <= 0) return std::nullopt;
    const std::string count = formatCountMessage("{count, number, integer}", appCount);
    const std::string apps = formatCountMessage("{count, plural, one {# app} other {# apps}}", appCount);
    if (leftBytes == 0) return std::pair{apps + " you no longer have left empty folders behind on this computer.",
                                         std::vector<std::string>{count}};
    const std::string size = LeftoversWording::sizeText(leftBytes);
    return std::pair{apps + " you no longer have left " + size + " behind on this computer.",
                     std::vector<std::string>{count, size}};
}

std::optional<std::string> LeftoversAnswerFigures::provenanceSentence() const {
    if (appCount <= 0) return std::nullopt;
    if (watchedCount == 0) {
        return formatCountMessage("{count, plural, one {Vantry did not watch this app go. It worked it out} other "
                                  "{Vantry did not watch these # apps go. It worked them out}} from what is on this "
                                  "computer, so check before removing.",
                                  workedOutCount);
    }
    return LeftoversWording::watchedSummary(watchedCount, workedOutCount);
}

namespace LeftoversAnswerWording {

std::optional<std::pair<std::string, std::string>> emptyHeading(const LeftoverPageState& state) {
    using S = LeftoverPageState;
    if (const auto* unavailable = std::get_if<S::Unavailable>(&state.value)) {
        // Linux has no access switch to offer: the title says what happened, nothing more.
        return std::pair{formatCountMessage("{count, plural, =0 {Vantry knows of apps you removed} one {You removed one "
                                            "app. Vantry knows what it was} other {You removed # apps. Vantry knows "
                                            "what they were}}, but the system will not let it see what they left.",
                                            static_cast<std::int64_t>(unavailable->named.size())),
                         std::string()};
    }
    if (std::holds_alternative<S::NeverLooked>(state.value))
        return std::pair{std::string(LeftoversWording::notLookedYet), std::string(LeftoversWording::lookingExplained)};
    if (std::holds_alternative<S::Looking>(state.value))
        return std::pair{std::string(LeftoversWording::looking), std::string(LeftoversWording::lookingExplained)};
    if (const auto* held = std::get_if<S::Held>(&state.value)) {
        std::string names;
        for (std::size_t i = 0; i < held->named.size(); ++i)
            names += (i == 0 ? "" : i + 1 == held->named.size() ? " and " : ", ") +
                     displayableName(held->named[i]);
        return std::pair{std::string("Nothing new to remove."),
                         "What " + names + " left is held: you kept it, or Vantry still waits for your answer to its "
                         "offer. This look leaves it alone."};
    }
    if (std::holds_alternative<S::NothingFound>(state.value)) {
        return std::pair{std::string(LeftoversWording::nothingLeft),
                         std::string("Vantry read every folder it needed to and found nothing an app you removed left "
                                     "behind.")};
    }
    return std::nullopt;
}

std::optional<std::string> quietLine(const std::vector<std::string>& names) {
    if (names.empty()) return std::nullopt;
    std::string listed;
    for (std::size_t i = 0; i < names.size() && i < 3; ++i) listed += (i ? ", " : "") + displayableName(names[i]);
    return listed + " and others, named from Vantry's own record of what left.";
}

std::string uninstalledHeadline(const std::optional<std::string>& name, std::int64_t count) {
    if (name) return *name + " was uninstalled";
    return spelledCount(count) + " apps were uninstalled";
}

std::optional<std::string> reportedLine(std::int64_t count) {
    if (count <= 0) return std::nullopt;
    return formatCountMessage("{count, plural, one {Vantry left # more folder alone. Something still writes to it, or it "
                              "cannot tell you whose it is.} other {Vantry left # more folders alone. Something still "
                              "writes to them, or it cannot tell you whose they are.}}",
                              count);
}

std::optional<std::string> headerSubtitle(std::int64_t attributedCount) {
    if (attributedCount <= 0) return std::nullopt;
    return formatCountMessage("{count, plural, one {# app has nothing left to open its files} other {# apps have "
                              "nothing left to open their files}}",
                              attributedCount);
}

std::string reportedReason(const LeftoverVerdict& verdict) {
    if (std::holds_alternative<LeftoverVerdict::System>(verdict.value)) return "Part of the system";
    if (const auto* kept = std::get_if<LeftoverVerdict::Kept>(&verdict.value))
        return kept->reason.empty() ? "Something still uses this" : kept->reason;
    return "Vantry could not tell you whose this is";
}

std::string rowAccessibleLabel(const LeftoverItem& item, const std::string& detail) {
    const auto size = LeftoversWording::sizeLabel(item);
    return displayableName(item.title()) + ", " + detail + ", " +
           (size ? *size : std::string("size not promised, it is removed only if empty")) + ", " +
           (item.isWatched() ? "Vantry watched this app leave" : "Vantry did not see this go. Check before removing.");
}

}  // namespace LeftoversAnswerWording

}  // namespace vantry
