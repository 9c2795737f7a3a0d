#include "leftovers/LeftoversWording.h"

#include "base/CountWording.h"
#include "system/CalendarMath.h"
#include "ui/ValueFormatting.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <variant>

namespace vantry::LeftoversWording {

namespace {

// Whole years from one date to the other in the calendar; 0 when it cannot tell.
int yearsBetween(Date from, Date to, const icu::Calendar& calendar) {
    std::unique_ptr<icu::Calendar> working(calendar.clone());
    UErrorCode status = U_ZERO_ERROR;
    working->setTime(std::chrono::duration<double, std::milli>(from.time_since_epoch()).count(), status);
    const int years = working->fieldDifference(std::chrono::duration<double, std::milli>(to.time_since_epoch()).count(),
                                               UCAL_YEAR, status);
    return U_FAILURE(status) ? 0 : years;
}

bool sameYear(Date a, Date b, const icu::Calendar& calendar) {
    const auto left = calendarField(a, UCAL_EXTENDED_YEAR, calendar);
    return left && left == calendarField(b, UCAL_EXTENDED_YEAR, calendar);
}

std::string pickedCount(std::int64_t picked) { return formatCountMessage("{count, number, integer} picked", picked); }

}  // namespace

std::string whatWasLeft(LeftoverRoot root) {
    switch (root) {
        case LeftoverRoot::containers:
        case LeftoverRoot::groupContainers: return "settings, and anything you saved in it";
        case LeftoverRoot::applicationSupport: return "settings and saved data";
        case LeftoverRoot::preferences:
        case LeftoverRoot::applicationScripts: return "settings";
        case LeftoverRoot::savedApplicationState: return "saved windows";
        default: return "temporary files";
    }
}

std::string departureWording(Date departed, Date now, const icu::Calendar& calendar) {
    if (yearsBetween(departed, now, calendar) >= 2)
        return fmt::format("Removed over {} years ago", yearsBetween(departed, now, calendar));
    if (sameYear(departed, now, calendar)) return "Removed in " + formattedDate(departed, u"MMMM", calendar);
    return "Removed in " + formattedDate(departed, u"MMMMy", calendar);
}

std::string lastWrittenWording(Date written, Date now, const icu::Calendar& calendar) {
    if (sameYear(written, now, calendar)) return "Nothing has opened this since " + formattedDate(written, u"MMMM", calendar);
    const int years = yearsBetween(written, now, calendar);
    if (years < 2) return "Nothing has opened this since " + formattedDate(written, u"MMMMy", calendar);
    return fmt::format("Nothing has opened this in over {} years", years);
}

std::string detailLine(const LeftoverItem& item, Date now, const icu::Calendar& calendar) {
    const auto* attributed = item.verdict.attributed();
    if (attributed && attributed->proof.isSharedUmbrella())
        return displayableName(item.name) + " is shared by several apps, so Vantry removes it only if it turns out to be empty";
    if (attributed) {
        if (const auto* scratch = std::get_if<LeftoverProof::AbandonedScratch>(&attributed->proof.value))
            return displayableName(scratch->app) + " made this and will not read it again";
    }
    if (item.sizeBytes != 0) {
        if (attributed && attributed->owner.departedOn)
            return departureWording(*attributed->owner.departedOn, now, calendar) + " \u00B7 " + whatWasLeft(item.root);
        if (!item.newestContentWrite) return "Vantry could not read when this was last written";
        return lastWrittenWording(*item.newestContentWrite, now, calendar);
    }
    return formatCountMessage("{count, plural, one {# empty folder \u00B7 removing it frees no space} other {# empty "
                              "folders \u00B7 removing them frees no space}}",
                              static_cast<std::int64_t>(item.paths.size()));
}

std::optional<std::string> proofLine(const LeftoverItem& item) {
    const auto* attributed = item.verdict.attributed();
    if (!attributed) return std::nullopt;
    const std::string owner = displayableName(attributed->owner.name);
    return std::visit(
        [&](const auto& proof) -> std::optional<std::string> {
            using Proof = std::decay_t<decltype(proof)>;
            if constexpr (std::is_same_v<Proof, LeftoverProof::Ledger>) {
                return "Vantry saw this app leave";
            } else if constexpr (std::is_same_v<Proof, LeftoverProof::Receipt>) {
                // A snap's or a flatpak's data folder outlives the app; a Debian package says itself what it kept.
                if (item.packageSystem() == LeftoverPackageSystem::snap)
                    return "Snap no longer lists " + displayableName(proof.identifier);
                if (item.isSandboxData()) return "Flatpak no longer lists " + displayableName(proof.identifier);
                if (!proof.package) return "The package system's records say " + owner + " was removed";
                switch (*proof.package) {
                    case DebianPackageState::configFiles:
                        return "The package system still keeps " + owner + "'s settings after its removal";
                    case DebianPackageState::notInstalled:
                        return "The package system removed " + owner + " and keeps none of its settings";
                    case DebianPackageState::installed:
                        return "The package system lists " + owner + " as installed again";
                    case DebianPackageState::unfinished:
                        return "The package system lists " + owner + " as only partly installed";
                }
                return std::nullopt;
            } else if constexpr (std::is_same_v<Proof, LeftoverProof::BundleIDAbsent>) {
                return "No app installed here is known as " + displayableName(proof.identifier);
            } else if constexpr (std::is_same_v<Proof, LeftoverProof::DepartedAppName>) {
                return "Its name is that of " + displayableName(proof.name) + ", which is no longer installed";
            } else if constexpr (std::is_same_v<Proof, LeftoverProof::Corpus>) {
                return "Its folder name is the one " + owner + " is known to use";
            } else {
                return std::nullopt;  // the detail line already says who made it
            }
        },
        attributed->proof.value);
}

std::string keptForNowLine(Date until, const icu::Calendar& calendar) {
    return "Left alone for now, until " + formattedDate(until, u"dMMMMy", calendar);
}

std::string emptyFoldersAction(DisposalPreference disposal, std::int64_t count) {
    return formatCountMessage(disposal == DisposalPreference::trash
                                  ? "{count, plural, one {move # empty folder to the Trash} other {move # empty folders to the Trash}}"
                                  : "{count, plural, one {delete # empty folder for good} other {delete # empty folders for good}}",
                              count);
}

std::string removalAction(DisposalPreference disposal, const std::string& size) {
    return disposal == DisposalPreference::trash ? "move " + size + " to the Trash" : "delete " + size + " for good";
}

RemovalBarWording removalBar(DisposalPreference disposal, std::int64_t picked, std::int64_t folders, std::int64_t bytes,
                             bool allEmpty) {
    const bool trash = disposal == DisposalPreference::trash;
    RemovalBarWording wording;
    wording.note = trash ? "It goes to the Trash, so you can put it back" : "There will be no copy in the Trash";
    if (bytes > 0) {
        wording.headline = pickedCount(picked) + " \u00B7 " + sizeText(bytes);
        wording.action = removalAction(disposal, sizeText(bytes));
    } else if (allEmpty) {
        wording.headline =
            pickedCount(picked) + " \u00B7 " +
            formatCountMessage("{count, plural, one {# empty folder} other {# empty folders}}", folders);
        wording.action = emptyFoldersAction(disposal, folders);
    } else {
        wording.headline =
            pickedCount(picked) + " \u00B7 " + formatCountMessage("{count, plural, one {# folder} other {# folders}}", folders);
        wording.action = formatCountMessage(
            trash ? "{count, plural, one {move # folder to the Trash} other {move # folders to the Trash}}"
                  : "{count, plural, one {delete # folder for good} other {delete # folders for good}}",
            folders);
    }
    return wording;
}

std::string watchedSummary(std::int64_t watched, std::int64_t workedOut) {
    // Nothing worked out is no figure of its own.
    if (workedOut == 0)
        return formatCountMessage("{count, plural, one {Vantry watched this app leave.} other {Vantry watched all # of "
                                  "these leave.}}",
                                  watched);
    return formatCountMessage("Vantry watched {count, number, integer} of these leave, and ", watched) +
           formatCountMessage("worked the other {count, number, integer} out", workedOut) +
           " from what is on this computer.";
}

// Through the one byte formatter, so a small folder reads "300 kB", never "0 MB".
std::string sizeText(std::int64_t bytes) { return formatByteCount(bytes); }

std::optional<std::string> sizeLabel(const LeftoverItem& item) {
    if (item.isSharedUmbrella()) return std::nullopt;
    if (item.sizeBytes == 0) return std::string(empty);
    return sizeText(item.sizeBytes);
}

const char* firmNote(const std::vector<LeftoverItem>& items) {
    const auto watched = std::ranges::count_if(items, [](const LeftoverItem& item) { return item.isWatched(); });
    if (watched == static_cast<std::ptrdiff_t>(items.size())) return watchedNote;
    return watched == 0 ? receiptsNote : mixedFirmNote;
}

}  // namespace vantry::LeftoversWording
