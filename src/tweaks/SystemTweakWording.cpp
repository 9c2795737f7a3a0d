#include "tweaks/SystemTweakWording.h"

#include "base/CountWording.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/TweakOutcome.h"

#include <charconv>
#include <cstdint>

namespace vantry::SystemTweakWording {

namespace {
std::string counted(const char* pattern, std::size_t n) {
    return formatCountMessage(pattern, static_cast<std::int64_t>(n));
}
}  // namespace

std::string systemSubtitle(std::size_t changes) {
    if (changes == 0) return "Desktop settings Vantry can change — and put back";
    return formatCountMessage("{count, plural, one {# setting} other {# settings}} changed by Vantry — every one "
                              "reversible",
                              static_cast<std::int64_t>(changes));
}

std::optional<std::string> issueCount(std::size_t findings) {
    if (findings == 0) return std::nullopt;
    return counted("{count, plural, one {# issue} other {# issues}}", findings);
}

std::optional<std::string> changeCount(std::size_t changes) {
    if (changes == 0) return std::nullopt;
    return counted("{count, plural, one {# change} other {# changes}}", changes);
}

std::string ledgerSubtitle(std::size_t changes) {
    if (changes == 0) return "Nothing changed yet — anything Vantry changes is recorded here";
    return counted("{count, plural, one {# setting changed, with the value that was there before} other {# settings "
                   "changed, each with the value that was there before}}",
                   changes);
}

std::string restoreAllTitle(std::size_t changes) {
    return counted("{count, plural, =1 {Put this setting back?} other {Put all # settings back?}}", changes);
}

std::string revertHelp(bool hadValue) {
    return hadValue ? "Writes back the value that was there before"
                    : "Removes the key, putting it back to the desktop's default";
}

std::string revertFailed(const std::string& title) {
    return "Couldn't put " + title +
           " back — the desktop didn't accept the change. It's still in this list, so you can try again.";
}

std::optional<Toast> restoreAllToast(RestoreCounts counts) {
    if (counts.failed > 0)
        return Toast{"Put " + std::to_string(counts.restored) + " back, but " + std::to_string(counts.failed) +
                         " couldn't be restored — those are still in this list.",
                     true};
    if (counts.restored == 0) return std::nullopt;
    return Toast{formatCountMessage("{count, plural, one {Restored # setting} other {Restored # settings}}",
                                    static_cast<std::int64_t>(counts.restored)),
                 false};
}

std::string valueText(const std::optional<PreferenceValue>& value, bool previous) {
    if (!value) return previous ? "was unset" : "removed";
    switch (value->kind()) {
        case PreferenceValue::Case::string: return *value->asString();
        case PreferenceValue::Case::boolean: return *value->asBool() ? "1" : "0";
        case PreferenceValue::Case::integer: return std::to_string(*value->asInt());
        case PreferenceValue::Case::real: {
            char buffer[64];
            auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, *value->asDouble());
            std::string text(buffer, error == std::errc() ? end : buffer);
            // Always a fraction or an exponent, so 1 reads 1.0.
            if (text.find_first_of(".en") == std::string::npos) text += ".0";
            return text;
        }
    }
    return {};
}

std::string entryTitle(const PreferenceLedgerEntry& entry) {
    const auto* row = DesktopTweakKeys::forDesktopKey(entry.domain, entry.key);
    return row && !row->title.empty() ? std::string(row->title) : entry.key;
}

std::string entryValueText(const PreferenceLedgerEntry& entry, const std::optional<PreferenceValue>& value,
                           bool previous) {
    const std::string text = valueText(value, previous);
    const auto* row = DesktopTweakKeys::forDesktopKey(entry.domain, entry.key);
    return value && row ? DesktopTweakKeys::valueWithUnit(*row, text) : text;
}

std::string pressAndHoldCaption() { return "Off means a held key types once"; }

std::string stepperTitle(const std::string& title, std::int64_t milliseconds) {
    return title + ": " + std::to_string(milliseconds) + " ms";
}

std::string stepperCaption(bool pastSlider) {
    return pastSlider ? "Past the desktop's slider" : "Also reachable in the desktop's settings";
}

std::string revealSpeedTitle(DockRevealSpeed speed) {
    switch (speed) {
        case DockRevealSpeed::system: return "System default";
        case DockRevealSpeed::fast: return "Fast";
        case DockRevealSpeed::instant: return "Instant";
    }
    return "System default";
}

std::string revealSpeedDetail(DockRevealSpeed speed) {
    switch (speed) {
        case DockRevealSpeed::system: return "Both keys reset";
        case DockRevealSpeed::fast: return "delay 0.1 · animation 0.5";
        case DockRevealSpeed::instant: return "delay 0 · animation 0";
    }
    return "Both keys reset";
}

std::string revealCaption(DockRevealSpeed speed) {
    // Named by the desktop's own keys, as the other rows are.
    return std::string(DesktopTweakKeys::desktopKeyOf(DockKey::kDomain, DockKey::kDelay)) + " · " +
           std::string(DesktopTweakKeys::desktopKeyOf(DockKey::kDomain, DockKey::kAnimation)) + " — " +
           revealSpeedDetail(speed);
}

std::string keyCaption(const std::string& key, const std::string& detail) {
    return key.empty() ? detail : key + " · " + detail;
}

std::vector<std::string> catalogue() {
    std::vector<std::string> out{systemSubtitle(0), systemSubtitle(3), *issueCount(1), *issueCount(2),
                                 *changeCount(1), *changeCount(4), ledgerTitle, ledgerSubtitle(0), ledgerSubtitle(1),
                                 ledgerSubtitle(3), emptyLedger, restoreAll, restoreAllHelp, restoreAllMessage,
                                 restoreAllTitle(1), restoreAllTitle(3), revert, revertHelp(true), revertHelp(false),
                                 revertFailed(delayUntilRepeat), restoreAllToast({3, 0})->text, restoreAllToast({2, 1})->text,
                                 valueText(std::nullopt, true), valueText(std::nullopt, false), keyboardSubtitle,
                                 searchPrompt, holdingSection, repeatSection, repeatHeldKey, delayUntilRepeat,
                                 repeatRate, pressAndHoldCaption(), stepperTitle(delayUntilRepeat, 500),
                                 stepperCaption(false), stepperCaption(true),
                                 holdingFooter, repeatFooter, dockSubtitle, revealSection, revealSpeed,
                                 revealFooter, behaviourSection, behaviourFooter, staticOnlyTitle, staticOnlyDetail,
                                 filesSubtitle, filesWindowsSection, fullPathTitle, fullPathDetail, filesFooter,
                                 restartFilesStep, noRestartNeeded, windowsSubtitle, windowsSection, animationsTitle,
                                 animationsDetail, windowsFooter,
                                 keyCaption(std::string(DesktopTweakKeys::desktopKeyOf(DockKey::kDomain, "static-only")),
                                            staticOnlyDetail)};
    for (auto speed : allCases<DockRevealSpeed>()) {
        out.push_back(revealSpeedTitle(speed));
        out.push_back(revealCaption(speed));
    }
    for (auto outcome : {TweakOutcome::refusedUnrecordable, TweakOutcome::refusedUnreadable, TweakOutcome::notWritten,
                         TweakOutcome::unchanged,
                         TweakOutcome::unavailable, TweakOutcome::locked})
        out.push_back(tweakFailureMessage(outcome, "delay"));
    return out;
}

}  // namespace vantry::SystemTweakWording
