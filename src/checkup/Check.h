#pragma once

#include "checkup/AccessTier.h"
#include "model/CheckCategory.h"
#include "checkup/CheckID.h"
#include "checkup/CheckupLedger.h"
#include "checkup/CheckupReport.h"
#include "checkup/ProbeError.h"
#include "base/Dates.h"
#include "model/MachineProfile.h"

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vantry {

// What every probe of one run is handed: the computer, the ledger's history
// as it stood before the run (oldest first) and the run's one present moment.
struct ProbeContext {
    MachineProfile machine;
    std::vector<CheckupLedgerEntry> history;
    Date now{};
};

// What a probe gives back: a reading with its verdict, or word that the
// check needs more history than the ledger holds.
class CheckOutcome {
public:
    static CheckOutcome reading(Reading reading, CheckupVerdict verdict) {
        CheckOutcome outcome;
        outcome.judged_ = std::pair(std::move(reading), std::move(verdict));
        return outcome;
    }
    static CheckOutcome needsHistory() { return CheckOutcome(); }

    bool isNeedsHistory() const { return !judged_; }
    // The reading and verdict; nothing for needsHistory.
    const std::optional<std::pair<Reading, CheckupVerdict>>& judged() const { return judged_; }

    friend bool operator==(const CheckOutcome&, const CheckOutcome&) = default;

private:
    CheckOutcome() = default;
    std::optional<std::pair<Reading, CheckupVerdict>> judged_;
};

using ProbeResult = std::expected<CheckOutcome, ProbeError>;

// One read-only check. The table sets its id, category, title and tier; the
// check decides whether it applies and how it probes. Checks are immutable
// and probed from several threads at once: a probe may block (it runs off the
// main thread) and shares no mutable state but thread-safe stores.
class Check {
public:
    Check(CheckID id, CheckCategory category, std::string title, AccessTier tier)
        : id_(std::move(id)), category_(category), title_(std::move(title)), tier_(tier) {}
    virtual ~Check() = default;

    const CheckID& id() const { return id_; }
    CheckCategory category() const { return category_; }
    // The English title, which is also its localization key.
    const std::string& title() const { return title_; }
    AccessTier tier() const { return tier_; }

    // Whether the check makes sense on this computer; every computer unless a
    // check says otherwise.
    virtual bool appliesTo(const MachineProfile&) const { return true; }
    // Reads the system (never changes it).
    virtual ProbeResult probe(const ProbeContext& context) const = 0;

private:
    CheckID id_;
    CheckCategory category_;
    std::string title_;
    AccessTier tier_;
};

using CheckList = std::vector<std::shared_ptr<const Check>>;

// The reading outcome of a check: its title as the reading's title, no
// freeable bytes.
inline CheckOutcome judged(const Check& check, std::string value, std::string detail, Reading::ValueKind kind,
                           Severity severity, EvidenceClass evidence, ActionVerb action = ActionVerb::none(),
                           std::vector<std::string> subjects = {}) {
    return CheckOutcome::reading(
        Reading{check.title(), std::move(value), std::move(detail), kind, std::nullopt, std::move(subjects)},
        CheckupVerdict{severity, evidence, std::move(action)});
}

}  // namespace vantry
