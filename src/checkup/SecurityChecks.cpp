/*
 * Turns readings about the computer's protections into verdicts with a short value, a sentence, a
 * severity and sometimes an action. A probe calls the reader it was built with and hands a
 * reader's error straight back, so a setting that could not be read is never shown as off. Inside
 * a probe the first matching test returns, so the order of the tests decides which wording and
 * severity the user gets. Only the encryption and update probes use the context, for the kind of
 * machine and the current time.
 */
#include "checkup/SecurityChecks.h"

#include "base/CountWording.h"
#include "base/Text.h"

#include <cmath>

namespace vantry {

namespace {

using Kind = Reading::ValueKind;

// "a, b, c and 2 more"
std::string namesText(const std::vector<std::string>& names, std::size_t shown = 3) {
    // The count is clamped to the list's size, so the end iterator cannot run past a short list.
    // Five names with shown = 3 give the first three and "and 2 more"; exactly three names get no
    // suffix.
    std::vector<std::string> first(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min(shown, names.size())));
    std::string text = joinedWith(first, ", ");
    if (names.size() > shown) text += " and " + std::to_string(names.size() - shown) + " more";
    return text;
}

}  // namespace

// The reader's answer alone decides between on and off; the machine type only sets how serious
// "Off" is.
ProbeResult FileVaultCheck::probe(const ProbeContext& context) const {
    auto encrypted = encrypted_();
    if (!encrypted) return std::unexpected(encrypted.error());
    if (*encrypted)
        return judged(*this, "On", "The files on this computer are encrypted when it is turned off.", Kind::state,
                      Severity::info, EvidenceClass::measured);
    const auto verb = ActionVerb::settings(SettingsPane::privacyAndSecurity, "Turn on disk encryption");
    // A portable computer without encryption is critical, while any other is a warning with
    // wording about reaching the drive. Both offer the same action.
    if (context.machine.isPortable)
        return judged(*this, "Off", "Anyone who takes this computer can read every file on it.", Kind::state,
                      Severity::critical, EvidenceClass::measured, verb);
    return judged(*this, "Off", "Anyone who can reach this computer's drive can read every file on it.", Kind::state,
                  Severity::warning, EvidenceClass::measured, verb);
}

// Neither outcome carries an action, so the "Off" verdict explains the state without offering a
// button for it.
ProbeResult SIPCheck::probe(const ProbeContext&) const {
    auto enabled = enabled_();
    if (!enabled) return std::unexpected(enabled.error());
    if (*enabled)
        return judged(*this, "On", "The computer starts only boot software signed by a key its firmware trusts.",
                      Kind::state, Severity::info, EvidenceClass::measured);
    return judged(*this, "Off",
                  "The computer starts whatever boot software is on its disk. This is usually left over from a "
                  "one-off change.",
                  Kind::state, Severity::warning, EvidenceClass::measured);
}

// Unfinished packages and broken dependencies are both critical and can appear together in one
// verdict. Held packages are mentioned only when neither problem exists.
ProbeResult SignedSystemVolumeCheck::probe(const ProbeContext&) const {
    auto packages = packages_();
    if (!packages) return std::unexpected(packages.error());
    if (!packages->unfinished.empty() || packages->dependenciesBroken) {
        std::string detail;
        if (!packages->unfinished.empty())
            detail = "These packages are not fully installed: " + namesText(packages->unfinished) + ".";
        // The leading space is added only when the unfinished sentence is already there, so the
        // text never starts with a blank.
        if (packages->dependenciesBroken)
            detail += std::string(detail.empty() ? "" : " ") + "Some installed packages are missing what they need.";
        return judged(*this, "Broken", detail, Kind::state, Severity::critical, EvidenceClass::measured);
    }
    std::string detail = "Every installed package is fully installed and has what it needs.";
    // Held packages do not change the verdict, which stays "Consistent" at info. Five held
    // packages add " 5 held at their version: " with three names and "and 2 more".
    if (!packages->held.empty())
        detail += " " + std::to_string(packages->held.size()) + " held at their version: " + namesText(packages->held) +
                  ".";
    return judged(*this, "Consistent", detail, Kind::state, Severity::info, EvidenceClass::measured);
}

// A plain two-way verdict: only the off state is a warning and carries the action to turn
// confinement on.
ProbeResult GatekeeperCheck::probe(const ProbeContext&) const {
    auto enabled = enabled_();
    if (!enabled) return std::unexpected(enabled.error());
    if (*enabled)
        return judged(*this, "On", "Programs are held to what their security profiles allow.", Kind::state,
                      Severity::info, EvidenceClass::measured);
    return judged(*this, "Off", "Programs run without a security profile holding them back.", Kind::state,
                  Severity::warning, EvidenceClass::measured,
                  ActionVerb::settings(SettingsPane::privacyAndSecurity, "Turn on app confinement"));
}

// Works in two stages: the firewall state first, then, only if it is off, the programs that are
// listening. The severity of "Off" depends on whether another device can reach any of them.
ProbeResult FirewallCheck::probe(const ProbeContext&) const {
    auto on = firewallIsOn_();
    if (!on) return std::unexpected(on.error());
    if (*on)
        return judged(*this, "On", "Incoming connections are filtered.", Kind::state, Severity::info,
                      EvidenceClass::measured);
    // Reading the listeners after the early return means a failure here cannot spoil an "On"
    // verdict. With the firewall off, the same failure replaces the verdict, because the severity
    // could not be chosen.
    auto listening = listeners_();
    if (!listening) return std::unexpected(listening.error());
    const auto reachable = listening->reachablePrograms.size();
    // Nothing reachable lowers the verdict to advisory and leaves out the action. Programs
    // listening on loopback only change the sentence, not the severity.
    if (reachable == 0) {
        std::string detail =
            listening->loopbackOnlyPrograms.empty()
                ? "The firewall is off, and nothing on this computer is waiting for a connection right now."
                : "The firewall is off, and nothing on this computer can be reached from another device. The "
                  "programs waiting for a connection only talk to this computer.";
        return judged(*this, "Off", detail, Kind::state, Severity::advisory, EvidenceClass::measured);
    }
    const auto verb = ActionVerb::settings(SettingsPane::network, "Turn on the firewall");
    // A single program is named in both the value and the sentence; two or more are only counted.
    // front() is valid here because the size is known to be one.
    if (reachable == 1) {
        const auto& name = listening->reachablePrograms.front();
        return judged(*this, "Off, " + name + " reachable",
                      name + " accepts connections from other devices on your network, and the firewall is not "
                             "filtering them.",
                      Kind::state, Severity::warning, EvidenceClass::correlated, verb);
    }
    const std::string count = std::to_string(reachable);
    return judged(*this, "Off, " + count + " programs reachable",
                  count + " programs accept connections from other devices on your network, and the firewall is not "
                          "filtering them.",
                  Kind::state, Severity::warning, EvidenceClass::correlated, verb);
}

// Judges the age of the package lists before looking at what they contain. "Up to date" therefore
// needs lists younger than kStaleDays as well as nothing waiting.
ProbeResult XProtectCheck::probe(const ProbeContext& context) const {
    auto updates = updates_();
    if (!updates) return std::unexpected(updates.error());
    // Without an arrival date there is no age to compute, so this is an error and not a verdict of
    // fresh or stale.
    if (!updates->listsFetched)
        return std::unexpected(ProbeError::unrecognisedOutput("apt", "the package lists carry no date they arrived on"));
    const double seconds = std::chrono::duration<double>(context.now - *updates->listsFetched).count();
    // Part days are dropped: 30 days and 23 hours count as 30, which is still below the limit of
    // 31. A date later than now gives zero or a negative age, which is not stale.
    const auto age = static_cast<std::int64_t>(std::trunc(seconds / 86'400.0));
    const auto checkForUpdates = ActionVerb::settings(SettingsPane::softwareUpdate, "Check for updates");
    // A stale list returns here even if it names waiting updates, since what it says may be long
    // out of date.
    if (age >= kStaleDays) {
        const std::string days = std::to_string(age);
        return judged(*this, days + " days old",
                      "The system has not fetched a new list of updates in " + days +
                          " days. That usually means this computer is not getting its security updates.",
                      Kind::state, Severity::warning, EvidenceClass::measured, checkForUpdates);
    }
    // The value adds both kinds together: two security upgrades and one firmware upgrade read "3
    // waiting", while the sentences below describe each kind separately.
    const auto waiting = static_cast<std::int64_t>(updates->securityUpgrades.size()) + updates->firmwareUpgrades;
    if (waiting > 0) {
        std::string detail;
        if (!updates->securityUpgrades.empty())
            detail = "Updates that fix security problems are ready to install: " + namesText(updates->securityUpgrades) +
                     ".";
        // Either kind can be waiting alone, so the joining space depends on whether the first
        // sentence was written.
        if (updates->firmwareUpgrades > 0)
            detail += std::string(detail.empty() ? "" : " ") +
                      formatCountMessage("{count, plural, one {A firmware update is ready for # device.} other {A "
                                         "firmware update is ready for # devices.}}",
                                         updates->firmwareUpgrades);
        return judged(*this, std::to_string(waiting) + " waiting", detail, Kind::state, Severity::warning,
                      EvidenceClass::measured, checkForUpdates);
    }
    return judged(*this, "Up to date",
                  "The system fetches its list of updates in the background, and no update that fixes a security "
                  "problem is waiting.",
                  Kind::state, Severity::info, EvidenceClass::measured);
}

// An empty list is the good outcome here. Any redirect at all is a warning, whatever name or
// address it holds.
ProbeResult HostsFileCheck::probe(const ProbeContext&) const {
    auto redirects = redirects_();
    if (!redirects) return std::unexpected(redirects.error());
    if (redirects->empty())
        return judged(*this, "No redirects", "No addresses are being pointed somewhere else on this computer.",
                      Kind::state, Severity::info, EvidenceClass::measured);
    const auto count = static_cast<std::int64_t>(redirects->size());
    std::vector<std::string> subjects;
    // One subject per redirect, in the reader's order, as the name, an arrow and the address.
    // Unlike namesText(), this list is not shortened.
    for (const auto& redirect : *redirects) subjects.push_back(redirect.name + " \u2192 " + redirect.address);
    return judged(*this, formatCountMessage("{count, plural, one {# redirect} other {# redirects}}", count),
                  formatCountMessage("{count, plural, one {# address is being pointed somewhere else on this computer.} "
                                     "other {# addresses are being pointed somewhere else on this computer.}}",
                                     count),
                  Kind::state, Severity::warning, EvidenceClass::derived, ActionVerb::reveal("Show me what it is"),
                  std::move(subjects));
}

}  // namespace vantry
