/*
 * Serves several checks from one answer of the privileged helper. Each public reading goes through
 * `readings`, which returns the held answer or fetches a new one under the mutex, then tests its
 * own section's state and picks out its value. A failed call makes every reading fail with the
 * same error, while a section that was not read fails only the reading that needs it.
 */
#include "checkup/HelperCheckupReadings.h"

#include "helper/HelperReadings.h"


namespace vantry {

// Without a clock of the caller's it uses the steady clock, which changes to the system time do
// not move.
HelperCheckupReadings::HelperCheckupReadings(Fetch fetch, Clock clock)
    : fetch_(std::move(fetch)), clock_(clock ? std::move(clock) : [] { return std::chrono::steady_clock::now(); }) {}

std::shared_ptr<HelperCheckupReadings> HelperCheckupReadings::system() {
    // The helper's one reading, which Disk's System Data reads too.
    static const auto readings =
        std::make_shared<HelperCheckupReadings>([] { return HelperReadings::system()->read(); });
    return readings;
}

std::expected<CheckupReadings, ProbeError> HelperCheckupReadings::readings() {
    // Held while the helper answers, so checks asking at once share one call.
    std::lock_guard lock(mutex_);
    // Taken after the lock, so a check that waited compares the time it got in, not the time it
    // asked. The same value later stamps the answer, so its age counts from before the fetch.
    const auto now = clock_();
    // An answer held at 0 s is reused at 29 s and fetched again at 30 s. The middle test refuses
    // an answer stamped later than now, which a supplied clock could produce.
    if (held_ && now >= held_->first && now - held_->first < kReuse) return held_->second;
    // Starts as an error because a default expected would hold an empty but successful reading.
    // Both branches below replace it.
    std::expected<CheckupReadings, ProbeError> answer = std::unexpected(ProbeError::pathUnreadable("the helper", ""));
    auto fetched = fetch_();
    if (fetched) {
        answer = std::move(*fetched);
    } else {
        answer = std::unexpected(ProbeError::pathUnreadable("the privileged helper's readings", fetched.error()));
    }
    // Failures are held too, so within the reuse time the checks get the same error without
    // another call to the helper.
    held_ = std::pair(now, answer);
    return answer;
}

// Meant for sections whose state is not `read`: an absent one names its missing source, and any
// other is judged by its `problem`.
ProbeError HelperCheckupReadings::errorOf(const HelperSection& section) {
    if (section.state == HelperSection::State::absent) return ProbeError::toolMissing(section.absentSource);
    const auto& problem = section.problem;
    switch (problem.kind) {
        case HelperSection::Problem::Kind::toolFailed:
            return ProbeError::toolFailed(problem.tool, problem.status, problem.text);
        case HelperSection::Problem::Kind::toolTimedOut: return ProbeError::toolTimedOut(problem.tool);
        case HelperSection::Problem::Kind::unrecognisedOutput:
            return ProbeError::unrecognisedOutput(problem.tool, problem.text);
    }
    return ProbeError::unrecognisedOutput(problem.tool, problem.text);
}

std::expected<bool, ProbeError> HelperCheckupReadings::firewallIsOn() {
    auto all = readings();
    if (!all) return std::unexpected(all.error());
    if (all->firewall.state != HelperSection::State::read) return std::unexpected(errorOf(all->firewall));
    return all->firewall.filtering;
}

std::expected<CheckupProbes::ListeningReading, ProbeError> HelperCheckupReadings::listeners() {
    auto all = readings();
    if (!all) return std::unexpected(all.error());
    if (all->listeners.state != HelperSection::State::read) return std::unexpected(errorOf(all->listeners));
    return CheckupProbes::ListeningReading{all->listeners.reachablePrograms, all->listeners.loopbackOnlyPrograms};
}

std::expected<bool, ProbeError> HelperCheckupReadings::driveFailing() {
    auto all = readings();
    if (!all) return std::unexpected(all.error());
    if (all->driveHealth.state != HelperSection::State::read) return std::unexpected(errorOf(all->driveHealth));
    // The first drive that did not pass settles the answer. An empty list of drives gives false.
    for (const auto& drive : all->driveHealth.drives)
        if (!drive.passed) return true;
    return false;
}

std::expected<std::int64_t, ProbeError> HelperCheckupReadings::snapshotCount() {
    auto all = readings();
    if (!all) return std::unexpected(all.error());
    if (all->snapshots.state != HelperSection::State::read) return std::unexpected(errorOf(all->snapshots));
    return all->snapshots.count;
}

std::expected<std::vector<Date>, ProbeError> HelperCheckupReadings::crashRecords() {
    auto all = readings();
    if (!all) return std::unexpected(all.error());
    if (all->crashRecords.state != HelperSection::State::read) return std::unexpected(errorOf(all->crashRecords));
    std::vector<Date> records;
    // The helper sends whole seconds, which are cast to the unit of `Date` and taken as time since
    // its epoch. The helper's order is kept.
    for (auto seconds : all->crashRecords.recordedAt)
        records.push_back(Date(std::chrono::duration_cast<Date::duration>(std::chrono::seconds(seconds))));
    return records;
}

}  // namespace vantry
