#include "overview/MetricSheetBuilders.h"

#include <cmath>

namespace vantry {

namespace {

// "42m" under an hour, else "2h 3m": whole minutes of the rounded seconds.
std::string holdDuration(double seconds) {
    const long long whole = std::isfinite(seconds) ? std::max(0LL, std::llround(seconds)) : 0;
    if (whole < 3600) return std::to_string(whole / 60) + "m";
    return std::to_string(whole / 3600) + "h " + std::to_string(whole % 3600 / 60) + "m";
}

// A time first seen when the app looked first is only a lower bound.
std::string heldFor(const SleepAssertions::Holder& holder) {
    return (holder.heldAtLeast ? "at least " : "") + holdDuration(holder.held);
}

bool stopsSleep(const SleepAssertions::Holder& holder) {
    return SleepAssertions::preventingKinds().contains(holder.kind);
}

// The holder's process as the latest scan saw it, when the user may end it.
std::optional<ProcessToken> quittable(const SleepAssertions::Holder& holder, const AwakeSheetReadings& in) {
    if (holder.pid <= 1 || holder.pid == in.ownPid || !in.processes) return std::nullopt;
    const TrackedProcess* process = in.processes->process(holder.pid);
    if (!process || !isUserPausable(*process, in.ownUid) || process->startTime == 0) return std::nullopt;
    return process->token();
}

const char* const kAbout = "Apps can ask the system to stay awake while they play, download or back up. The system "
                           "names the app responsible but never shows you, so this does. Nothing is broken.";

}  // namespace

MetricSheetContent awakeContent(const MetricTile& tile, const AwakeSheetReadings& in) {
    MetricSheetContent content;
    content.about = kAbout;
    content.linkTitle = "Show system details";
    if (!in.holders) {
        content.cause = "Vantry could not read what is holding this computer awake";
        content.consequence = "The system did not answer when Vantry asked. That says nothing about whether something "
                              "is holding this computer awake, only that there is no answer to show. The question is "
                              "asked again on the next reading.";
        content.provenance = "logind inhibitors · did not answer";
        return content;
    }
    const auto& holders = *in.holders;
    const std::optional<SleepAssertions::Holder> longest = SleepAssertions::topPreventer(holders);

    if (longest) {
        content.cause = longest->process + " is keeping this computer awake";
        content.consequence = "It has held that for " + heldFor(*longest) +
                              ". The computer will not sleep on its own while it does, so it stays warm and keeps "
                              "using power.";
    } else {
        content.cause = "Nothing is keeping this computer awake";
        content.consequence = "It will sleep on its own when you leave it, the way it should.";
    }
    MetricSheetContent::Chart chart{.label = "Today",
                                    .instrument = tile.instrument,
                                    .axis = {"12AM", "NOW"},
                                    .legend = "Tall marks are hours it was held awake."};
    if (longest) {
        chart.value = holdDuration(longest->held);
        chart.ceiling = "awake";
    }
    content.chart = std::move(chart);
    if (!holders.empty()) content.breakdownLabel = "Everything holding it";
    for (const auto& holder : holders)
        content.breakdown.push_back({holder.id(), holder.process, heldFor(holder),
                                     stopsSleep(holder) ? "Stops the computer sleeping" : "Keeps the screen on only",
                                     false});
    if (longest) {
        content.subjectLabel = "The one holding it longest";
        MetricSheetContent::Subject subject;
        const auto began = in.now - std::chrono::duration_cast<Date::duration>(
                                        std::chrono::duration<double>(std::isfinite(longest->held) ? longest->held : 0));
        subject.title = longest->process + (longest->heldAtLeast ? " since before " : " since ") +
                        sheetClockTime(began, in.locale, in.timeZone);
        subject.detail = "The system calls this " + longest->kind + ".";
        if (auto token = quittable(*longest, in)) {
            subject.actionLabel = "Quit it";
            subject.action = MetricSheetActions::Quit{*token, longest->process};
        }
        content.subject = std::move(subject);
    }
    content.provenance = "logind inhibitors · read-only";
    return content;
}

}  // namespace vantry
