/*
 * Turns readings about heat, startup entries, crashes, wakes and uptime into verdicts. The probes
 * that look back over a window (heat history, crashes and self-wakes) measure it from the
 * context's current time, not from a clock of their own. The heat history takes no new reading: it
 * counts what earlier runs stored in the context. Where a probe has several tests, the first match
 * returns, so their order matters.
 */
#include "checkup/SystemHealthChecks.h"

#include "base/CountWording.h"

#include <cmath>

namespace vantry {

namespace {

using Kind = Reading::ValueKind;

}  // namespace

ProbeResult ThermalStateCheck::probe(const ProbeContext&) const {
    auto thermal = thermal_();
    if (!thermal) return std::unexpected(thermal.error());
    // Heat now outranks past slowdowns, so the event count is not mentioned while a part is hot.
    if (thermal->hot)
        return judged(*this, "Too hot",
                      "A part of this computer is at the temperature where the system slows it down to cool off.",
                      Kind::state, Severity::warning, EvidenceClass::measured);
    std::string detail = "The system has not had to slow this computer down to cool it off.";
    // Earlier events replace the default sentence, which would be untrue once there has been one,
    // but the verdict stays info.
    if (thermal->throttleEvents > 0)
        detail = formatCountMessage("{count, plural, one {The processor has slowed itself to stay cool # time since "
                                    "the computer started, and it is not doing so now.} other {The processor has "
                                    "slowed itself to stay cool # times since the computer started, and it is not "
                                    "doing so now.}}",
                                    thermal->throttleEvents);
    return judged(*this, "Not slowing down", detail, Kind::state, Severity::info, EvidenceClass::measured);
}

// Judges the last seven days of stored runs, and gives no verdict until there are enough of them.
ProbeResult ThrottleHistoryCheck::probe(const ProbeContext& context) const {
    // Without a thermal source no run records heat: a week of readings never comes.
    if (sourceExists_ && !sourceExists_()) return std::unexpected(ProbeError::toolMissing("a thermal source to sample"));
    // 604,800 seconds is seven days of 86,400 seconds; a run exactly that old still counts.
    const Date cutOff = context.now - std::chrono::seconds(604'800);
    std::vector<bool> values;
    // A run with no stored heat value is skipped. Counting it as cool would help reach the minimum
    // with nothing measured.
    for (const auto& entry : context.history)
        if (entry.ranAt >= cutOff && entry.thermalWarningActive) values.push_back(*entry.thermalWarningActive);
    // The minimum is seven readings, not seven different days, so several runs on one day each
    // count.
    if (values.size() < 7) return CheckOutcome::needsHistory();
    const auto hot = std::count(values.begin(), values.end(), true);
    const std::string value =
        formatCountMessage("{count, plural, =1 {Once this week} other {# times this week}}", hot);
    // With eight readings of which three are hot, the value is "3 times this week" and the verdict
    // a warning; two hot readings stay info.
    if (hot >= 3)
        return judged(*this, value, "This computer has repeatedly slowed itself to stay cool.", Kind::measurement,
                      Severity::warning, EvidenceClass::derived);
    return judged(*this, value, "Nothing unusual in the last week of readings.", Kind::measurement, Severity::info,
                  EvidenceClass::derived);
}

// Only counts the two lists and never judges them, so a long list is still info. Whether the
// entries work is for OrphanedLoginItemCheck to say.
ProbeResult PersistenceInventoryCheck::probe(const ProbeContext&) const {
    auto plists = plists_();
    if (!plists) return std::unexpected(plists.error());
    return judged(*this, std::to_string(plists->user.size()) + " yours, " + std::to_string(plists->system.size()) + " system",
                  "Everything set to run without you opening it.", Kind::count, Severity::info, EvidenceClass::measured,
                  ActionVerb::settings(SettingsPane::loginItems, "Open startup settings"));
}

// Collects broken startup entries and failed units into one list of subjects, then picks the
// verdict from its length. Entries that could not be read are counted apart and matter only when
// nothing is broken.
ProbeResult OrphanedLoginItemCheck::probe(const ProbeContext&) const {
    auto plists = plists_();
    if (!plists) return std::unexpected(plists.error());
    std::int64_t unreadable = 0;
    // Each broken entry by the path of its file, each failed unit by its name.
    std::vector<std::string> subjects;
    std::vector<std::string> all = plists->user;
    all.insert(all.end(), plists->system.begin(), plists->system.end());
    for (const auto& plist : all) {
        // A missing program makes the entry a subject. An entry that names no program is passed
        // over like one whose program is present.
        switch (target_(plist)) {
            case Target::missingProgram: subjects.push_back(plist); break;
            case Target::unreadable: ++unreadable; break;
            case Target::present:
            case Target::noProgram:
            case Target::switchedOff: break;  // switched off starts nothing, so nothing fails
        }
    }
    // The unit reader is optional. If it reports that its tool is missing, the startup entries are
    // judged alone; any other error ends the probe, even when broken entries were already found.
    if (failedUnits_) {
        auto failed = failedUnits_();
        if (failed) {
            for (const auto& unit : *failed) subjects.push_back(unit);
        } else if (failed.error().kind != ProbeError::Kind::toolMissing) {
            return std::unexpected(failed.error());
        }
    }
    // The count is taken before subjects is moved into a verdict, after which its size could no
    // longer be relied on.
    const auto broken = static_cast<std::int64_t>(subjects.size());
    const auto reveal = ActionVerb::reveal("Show me what it is");
    if (broken == 1)
        return judged(*this, "1 broken", "One entry starts a program that is no longer here or fails to start, so it "
                                         "fails every time.",
                      Kind::state, Severity::warning, EvidenceClass::measured, reveal, std::move(subjects));
    if (broken > 1)
        return judged(*this, std::to_string(broken) + " broken",
                      "These start programs that aren't here or fail to start, so they fail every time.", Kind::state,
                      Severity::warning, EvidenceClass::measured, reveal, std::move(subjects));
    // This comes after the broken cases and before "All present". One broken and two unreadable
    // entries give "1 broken"; none broken and two unreadable give an error, because "every entry"
    // could not be claimed.
    if (unreadable > 0) return std::unexpected(ProbeError::unreadableEntries("startup entries", unreadable));
    return judged(*this, "All present", "Every startup entry and service starts a program that is here.", Kind::state, Severity::info,
                  EvidenceClass::measured);
}

ProbeResult PanicHistoryCheck::probe(const ProbeContext& context) const {
    // The texts below say "30 days" in words, so they have to change together with kWindowSeconds.
    const Date cutOff = context.now - std::chrono::seconds(static_cast<long>(kWindowSeconds));
    auto records = records_(cutOff);
    if (!records) return std::unexpected(records.error());
    // The reader is given the cut-off too, but the dates are filtered again here, so an older
    // record it returns is not counted.
    const auto count = std::count_if(records->begin(), records->end(), [cutOff](Date at) { return at >= cutOff; });
    if (count == 0)
        return judged(*this, "None in 30 days", "The system on this computer has not crashed.", Kind::count,
                      Severity::info, EvidenceClass::measured);
    // One crash stays info; two or more become a warning and gain the reveal action.
    if (count == 1)
        return judged(*this, "1 in 30 days", "One crash of the system. A single one is not usually a pattern.",
                      Kind::count, Severity::info, EvidenceClass::measured);
    const std::string times = std::to_string(count);
    return judged(*this, times + " in 30 days",
                  "The system on this computer crashed " + times +
                      " times. You may have thought it just froze or went blank.",
                  Kind::count, Severity::warning, EvidenceClass::measured, ActionVerb::reveal("Show me what it is"));
}

// Asks for the last 86,400 seconds, which is one day, but words the result by the hours the record
// really covers. Every verdict is info, however many wakes there were.
ProbeResult SelfWakeCheck::probe(const ProbeContext& context) const {
    auto wakes = wakes_(context.now, 86'400);
    if (!wakes) return std::unexpected(wakes.error());
    // With less than an hour on record, "None" would say almost nothing, so the probe reports an
    // error before looking at the count.
    if (wakes->hoursCovered < 1)
        return std::unexpected(ProbeError::unrecognisedOutput("journalctl", "the power record covers less than an hour"));
    // Three wakes in a record of five hours read "3 times in the last 5 hours", not as a figure
    // for the whole day.
    const std::string hours = formatCountMessage("{count, plural, one {# hour} other {# hours}}", wakes->hoursCovered);
    if (wakes->count == 0)
        return judged(*this, "None", "This computer has not started itself up in the last " + hours + ".",
                      Kind::count, Severity::info, EvidenceClass::measured);
    if (wakes->count == 1)
        return judged(*this, "Once",
                      "This computer started itself up once in the last " + hours +
                          " without turning the screen on. The system does that to fetch mail and finish jobs "
                          "while you are away.",
                      Kind::count, Severity::info, EvidenceClass::measured);
    return judged(*this, std::to_string(wakes->count) + " times",
                  "This computer started itself up " + std::to_string(wakes->count) + " times in the last " + hours +
                      " without turning the screen on. The system does that to fetch mail and finish jobs while "
                      "you are away.",
                  Kind::count, Severity::info, EvidenceClass::measured);
}

// The reader returns a plain number, so this probe has no error path. Severity rises with age:
// info below 14 days, advisory from 14 to 29, warning from 30.
ProbeResult UptimeCheck::probe(const ProbeContext&) const {
    // A negative uptime is raised to zero, and part days are dropped: 180,000 seconds is about
    // 2.08 days and counts as 2.
    const auto days = static_cast<std::int64_t>(std::trunc(std::max(uptime_(), 0.0) / 86'400.0));
    const std::string value =
        formatCountMessage("{count, plural, =0 {Today} =1 {Yesterday} other {# days ago}}", days);
    if (days == 0)
        return judged(*this, value, "This computer restarted today.", Kind::measurement, Severity::info,
                      EvidenceClass::measured);
    if (days == 1)
        return judged(*this, value, "This computer restarted yesterday.", Kind::measurement, Severity::info,
                      EvidenceClass::measured);
    const std::string count = std::to_string(days);
    if (days < 14)
        return judged(*this, value,
                      "This computer restarted " + count + " days ago, which is recent enough that nothing needs doing.",
                      Kind::measurement, Severity::info, EvidenceClass::measured);
    // Created after the early returns, so the restart action is offered only from 14 days on.
    const auto restart = ActionVerb::act("Restart this computer", CheckupAct::restartMac);
    if (days < 30)
        return judged(*this, value,
                      "Your computer hasn't restarted in " + count + " days. Restarting it often clears up slowness.",
                      Kind::measurement, Severity::advisory, EvidenceClass::measured, restart);
    return judged(*this, value,
                  "Your computer hasn't restarted in " + count +
                      " days. Restarting it often clears up slowness, and any update waiting on a restart cannot "
                      "finish until you do.",
                  Kind::measurement, Severity::warning, EvidenceClass::measured, restart);
}

}  // namespace vantry
