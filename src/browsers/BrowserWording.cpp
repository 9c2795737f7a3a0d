/*
 * Produces the English text shown for browsers, profiles and extensions, from scan results and
 * single values. `BrowserScanPhase::of` first condenses the scan state into one kind with its
 * counts, and the title, detail and subtitle functions choose their sentence by that kind. The
 * remaining functions word one fact each, such as a date, an install source or a profile's age. A
 * recurring rule is that something unread is called unknown and is not passed off as zero or none.
 */
#include "browsers/BrowserWording.h"

#include "base/CountWording.h"
#include "base/SentenceLanguage.h"
#include "model/InstalledApp.h"

#include <unicode/datefmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <chrono>
#include <set>

namespace vantry {

namespace {

// The patterns are ICU plural messages: the number selects the branch and replaces `#`, so 1 gives
// "1 profile" and 3 gives "3 profiles".
std::string counted(const char* pattern, std::int64_t count) { return formatCountMessage(pattern, count); }

// The separator goes in once `text` has content, so callers leave out parts that don't apply
// instead of passing empty strings.
std::string joinedParts(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) text += " \u00b7 ";
        text += part;
    }
    return text;
}

int profileTotal(const std::vector<DetectedBrowser>& detected) {
    int total = 0;
    for (const auto& browser : detected) total += static_cast<int>(browser.profiles.size());
    return total;
}

}  // namespace

BrowserScanPhase BrowserScanPhase::of(bool isScanning, bool scanned, bool accessRefused,
                                      const std::vector<DetectedBrowser>& detected,
                                      const std::vector<UnreadableBrowser>& unreadable) {
    // The counts and names stay at their defaults unless the last branch is reached. During a new
    // scan the phase therefore carries zeros, even if `detected` still holds earlier results.
    BrowserScanPhase phase;
    if (isScanning) {
        phase.kind = Kind::reading;
    } else if (!scanned) {
        phase.kind = Kind::notRead;
    } else if (accessRefused) {
        phase.kind = Kind::refused;
    } else {
        phase.kind = Kind::read;
        phase.browserCount = static_cast<int>(detected.size());
        phase.extensionCount = extensionTotal(detected);
        for (const auto& browser : unreadable) phase.unreadableNames.push_back(browser.name);
    }
    return phase;
}

namespace BrowserWording {

// An unset value means the state couldn't be determined, so it gets its own word instead of
// counting as disabled.
std::string enabledStatusText(std::optional<bool> isEnabled) {
    if (!isEnabled) return "Unknown";
    return *isEnabled ? "Enabled" : "Disabled";
}

std::optional<std::string> stateChipText(const InstalledExtension& extension) {
    // The optional is tested before its value: unset and false are different answers, and only a
    // known true leaves the row without a chip.
    if (!extension.isEnabled) return "Status unknown";
    if (!*extension.isEnabled) return "Disabled";
    return std::nullopt;
}

std::string extensionCountText(const BrowserProfile& profile) {
    // An unset `extensionCount` means the total isn't known, while `extensionsListed` still says
    // how many were read. Unset with 5 listed gives "5 extensions, some unread"; unset with 0
    // listed gives "Extensions unknown".
    if (!profile.extensionCount) {
        // Some records unread: what was read is still counted, never unknown.
        if (profile.extensionsListed < 1) return "Extensions unknown";
        return counted("{count, plural, one {# extension, some unread} other {# extensions, some unread}}",
                       profile.extensionsListed);
    }
    // Zero counts as "none" only here, where the total is known.
    if (*profile.extensionCount == 0) return "No extensions";
    return counted("{count, plural, one {# extension} other {# extensions}}", *profile.extensionCount);
}

// Covers four cases: rows with a known count need no note, rows without one are incomplete, a
// known count without rows means none, and neither means the read failed.
std::optional<std::string> profileExtensionsNote(bool anyListed, bool countKnown) {
    if (anyListed && countKnown) return std::nullopt;
    if (anyListed) return "Some of this profile's extensions couldn't be read.";
    if (countKnown) return "No extensions in this profile.";
    return "This profile's extensions couldn't be read.";
}

std::string accessBannerTitle() { return "Your browsers haven't been read"; }

std::string accessBannerMessage() {
    return "Vantry leaves other apps' folders alone until you allow it to look inside them, and that is where "
           "Chrome, Brave, Edge, Vivaldi and Firefox keep their profiles and extensions. Until then, what is "
           "installed in your browsers is unknown rather than nothing.";
}

std::string unreadableNote() { return "Its folder couldn't be read, so what it keeps is unknown."; }

std::string unreadableAccessibleNote(const std::string& browserName) {
    return browserName + " is installed, and its folder couldn't be read.";
}

std::string extensionsFootnote() {
    return "Read straight from each browser's own profile files. No browser is modified, and no cookies or "
           "passwords are ever read. Account e-mails are shown from the browser's own records to identify each "
           "profile; sideloaded extensions and broad site access are highlighted.";
}

std::string extensionsTitle(const BrowserScanPhase& phase) {
    switch (phase.kind) {
        case BrowserScanPhase::Kind::reading: return "Reading browser profiles\u2026";
        case BrowserScanPhase::Kind::notRead: return "Your browsers haven't been looked at yet.";
        case BrowserScanPhase::Kind::refused: return "Your browsers haven't been read.";
        // Chosen by the kind alone, without a look at `extensionCount`, so callers should ask for
        // this title only when the list is empty.
        case BrowserScanPhase::Kind::read: return "No browser extensions found.";
    }
    // The switch has no default, so a compiler can warn when a new kind lacks its case; this
    // return covers values outside the enumeration.
    return {};
}

std::optional<std::string> extensionsDetail(const BrowserScanPhase& phase) {
    // Safari has no counterpart here, so the sentence about its settings is left out.
    if (phase.kind != BrowserScanPhase::Kind::read) return std::nullopt;
    return "Profiles and extensions were read from Chrome, Brave, Edge, Vivaldi and Firefox.";
}

std::string profilesTitle(const BrowserScanPhase& phase) {
    switch (phase.kind) {
        case BrowserScanPhase::Kind::reading: return "Looking for browsers\u2026";
        case BrowserScanPhase::Kind::notRead: return "Your browsers haven't been looked at yet.";
        case BrowserScanPhase::Kind::refused: return "Your browsers haven't been read.";
        case BrowserScanPhase::Kind::read: return "No browsers found.";
    }
    return {};
}

std::optional<std::string> profilesDetail(const BrowserScanPhase& phase) {
    // The sentence below claims that no profile exists, which can be said only after a completed
    // read.
    if (phase.kind != BrowserScanPhase::Kind::read) return std::nullopt;
    return "Chrome, Brave, Edge, Vivaldi and Firefox keep their profiles in your home folder, and none of them "
           "has one on this computer.";
}

std::optional<std::string> profilesSubtitle(const BrowserScanPhase& phase, int profileCount) {
    switch (phase.kind) {
        case BrowserScanPhase::Kind::reading: return "Looking\u2026";
        case BrowserScanPhase::Kind::notRead: return std::nullopt;
        case BrowserScanPhase::Kind::refused: return accessBannerTitle();
        case BrowserScanPhase::Kind::read: break;
    }
    // Only a completed read gets here. Zero counts are left out: 2 browsers, 3 profiles and 1
    // unreadable name give "2 browsers", "3 profiles" and "1 browser couldn't be read", joined by
    // middle dots.
    std::vector<std::string> parts;
    if (phase.browserCount > 0) {
        parts.push_back(counted("{count, plural, one {# browser} other {# browsers}}", phase.browserCount));
    }
    if (profileCount >= 1) {
        parts.push_back(counted("{count, plural, one {# profile} other {# profiles}}", profileCount));
    }
    if (!phase.unreadableNames.empty()) {
        parts.push_back(counted("{count, plural, one {# browser couldn't be read} other {# browsers couldn't be read}}",
                                static_cast<std::int64_t>(phase.unreadableNames.size())));
    }
    // With nothing to count there is no subtitle at all, unlike `extensionsPageSubtitle`, which
    // falls back to a general phrase.
    if (parts.empty()) return std::nullopt;
    return joinedParts(parts);
}

// The extension count comes from `phase`, but profiles and accounts are counted from `detected`,
// so both must describe the same scan or the parts won't agree.
std::string extensionsPageSubtitle(const BrowserScanPhase& phase, const std::vector<DetectedBrowser>& detected) {
    switch (phase.kind) {
        case BrowserScanPhase::Kind::reading: return "Reading your browsers\u2026";
        case BrowserScanPhase::Kind::notRead: return "Browser profiles and extensions";
        case BrowserScanPhase::Kind::refused: return accessBannerTitle();
        case BrowserScanPhase::Kind::read: break;
    }
    // A set, because one account may be signed in to several profiles or browsers. Three profiles
    // with the addresses A, A and B count as 2 accounts; profiles without an address add none.
    std::set<std::string> accounts;
    for (const auto& browser : detected) {
        for (const auto& profile : browser.profiles) {
            if (profile.accountEmail) accounts.insert(*profile.accountEmail);
        }
    }
    const int profiles = profileTotal(detected);
    std::vector<std::string> parts;
    if (phase.extensionCount > 0) {
        parts.push_back(counted("{count, plural, one {# extension} other {# extensions}}", phase.extensionCount));
    }
    if (profiles >= 1) parts.push_back(counted("{count, plural, one {# profile} other {# profiles}}", profiles));
    if (!accounts.empty()) {
        parts.push_back(counted("{count, plural, one {# account} other {# accounts}}",
                                static_cast<std::int64_t>(accounts.size())));
    }
    if (!phase.unreadableNames.empty()) {
        parts.push_back(counted("{count, plural, one {# browser couldn't be read} other {# browsers couldn't be read}}",
                                static_cast<std::int64_t>(phase.unreadableNames.size())));
    }
    if (parts.empty()) return "Browser profiles and extensions";
    return joinedParts(parts);
}

std::string abbreviatedDate(Date date) {
    // One formatter per thread, made again when the sentence's locale changes.
    thread_local std::string madeFor;
    // Being per thread, the formatter and the locale it was made for need no lock, and they are
    // reused between calls because creating one is costly.
    thread_local std::unique_ptr<icu::DateFormat> format;
    const std::string locale = sentenceLocale();
    if (!format || madeFor != locale) {
        // ICU returns null if it can't create the formatter. The check below then yields an empty
        // string, and the next call tries again because `format` is still empty.
        format.reset(icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icu::Locale(locale.c_str())));
        madeFor = locale;
    }
    if (!format) return {};
    // ICU takes a date as a double of milliseconds since the start of 1970 UTC, so the time point
    // is converted to that unit first.
    const double milliseconds =
        static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count());
    icu::UnicodeString text;
    format->format(milliseconds, text);
    // `toUTF8String` appends to its argument, so the string has to start out empty.
    std::string result;
    text.toUTF8String(result);
    return result;
}

std::string sourceText(ExtensionInstallSource source) {
    switch (source) {
        case ExtensionInstallSource::store: return "Web Store";
        case ExtensionInstallSource::sideloaded: return "Sideloaded (off-store)";
        case ExtensionInstallSource::policy: return "Enterprise policy";
        case ExtensionInstallSource::bundledDefault: return "Browser default";
        case ExtensionInstallSource::unknown: return "Unknown";
    }
    // Reached only by a value outside the enumeration, which is worded like an unknown source.
    return "Unknown";
}

std::string manifestText(int manifestVersion) { return "MV" + std::to_string(manifestVersion); }

std::optional<SiteAccessChip> siteAccessChip(const std::vector<std::string>& hostPermissions) {
    // Looked for before counting, since one such entry outweighs the rest: "<all_urls>" next to
    // two single sites gives "Reads all sites", not "3 sites".
    if (std::find(hostPermissions.begin(), hostPermissions.end(), "<all_urls>") != hostPermissions.end()) {
        return SiteAccessChip{"Reads all sites", true};
    }
    if (hostPermissions.empty()) return std::nullopt;
    // Counts entries as they come, so a repeated one counts twice.
    return SiteAccessChip{counted("{count, plural, one {# site} other {# sites}}",
                                  static_cast<std::int64_t>(hostPermissions.size())),
                          false};
}

// Marks just the two sources that bypass the user's own choice in a store; the full wording for
// each source is in `sourceText`.
std::optional<std::string> sourceChipText(ExtensionInstallSource source) {
    if (source == ExtensionInstallSource::sideloaded) return "Sideloaded";
    if (source == ExtensionInstallSource::policy) return "Policy";
    return std::nullopt;
}

bool isStale(const BrowserProfile& profile, Date now) {
    // Without a recorded last use there is nothing to measure, so the profile isn't called stale.
    if (!profile.lastActiveAt) return false;
    // The comparison is strict: at exactly 182 days a profile isn't stale yet, one second later it
    // is. A last use after `now` gives a negative age and so isn't stale either.
    return now - *profile.lastActiveAt > std::chrono::seconds(kStaleProfileAgeSeconds);
}

std::string profilesHeadline(const std::vector<std::string>& unreadableNames, int staleCount) {
    // Unreadable browsers take precedence over stale profiles, and `staleCount` is then ignored.
    // One is named; from two on the sentence stays general to keep the headline short.
    if (unreadableNames.size() == 1) return unreadableNames.front() + " is installed, and its folder couldn't be read.";
    if (unreadableNames.size() >= 2) return "Some of your browsers couldn't be read.";
    // ICU tries the exact matches =0 and =1 before the plural categories, so those two counts get
    // sentences of their own. A count of 4 falls to `other` and gives "4 profiles haven't been
    // opened in months."
    return counted("{count, plural, =0 {Every profile here has been opened recently.} =1 {One profile hasn't been "
                   "opened in months.} other {# profiles haven't been opened in months.}}",
                   staleCount);
}

// Ranks its cases like `profilesHeadline`, so passing both the same counts keeps headline and
// explanation on one subject.
std::string profilesExplanation(int unreadableCount, int staleCount) {
    if (unreadableCount >= 1) return "What it keeps is unknown rather than nothing.";
    if (staleCount >= 1) {
        return "A profile you have stopped opening still keeps its own history, settings and extensions. Vantry "
               "does not delete profiles: removing one is done inside the browser that owns it.";
    }
    return "A profile keeps its own history, settings and extensions. Vantry reads which ones exist and when each "
           "was last opened. It never reads what you visited.";
}

// The first line that applies wins: age, then account, then use. A stale profile with an account
// shows its age, and a profile in use with an account shows the address.
std::optional<std::string> profileDetailLine(const BrowserProfile& profile, bool stale, Date now) {
    // `stale` is the caller's verdict, so the date is checked again here; without one the line
    // falls through to the account.
    if (stale && profile.lastActiveAt) return "Not opened since " + relativeAgeText(profile.lastActiveAt, now);
    if (profile.accountEmail) return *profile.accountEmail;
    if (profile.isActive) return "The one in use";
    return std::nullopt;
}

}  // namespace BrowserWording

}  // namespace vantry
