#pragma once

#include "checkup/AccessTier.h"
#include "model/CheckCategory.h"
#include "checkup/CheckID.h"
#include "checkup/CheckupVerdict.h"
#include "ui/ChipTier.h"
#include "helper/MaintenanceTaskID.h"
#include "base/Dates.h"
#include "model/MachineProfile.h"
#include "base/RawEnum.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

struct CheckupVerbContext;

// What a check measured, in words ready to show. `titleKey` is the check's
// title (JSON member "title").
struct Reading {
    enum class ValueKind { state, measurement, count };

    std::string titleKey;
    std::string value;
    std::string detail;
    ValueKind valueKind = ValueKind::state;
    std::optional<std::int64_t> freeableBytes;  // only with `act` or `tuneUp`, never 0
    // What the finding is about, one line each (a unit's name, a redirected
    // hosts line), so the sheet and the export can name it.
    std::vector<std::string> subjects;

    friend bool operator==(const Reading&, const Reading&) = default;
};

template <>
struct RawNames<Reading::ValueKind> {
    static constexpr std::array names{"state", "measurement", "count"};
};

void to_json(nlohmann::json& json, const Reading& reading);
void from_json(const nlohmann::json& json, Reading& reading);

// One check that produced a reading.
struct CheckResult {
    CheckID id;
    CheckCategory category = CheckCategory::driveHealth;
    Reading reading;
    CheckupVerdict verdict;

    friend bool operator==(const CheckResult&, const CheckResult&) = default;

    // The colour class of the result's chip.
    ChipTier chipTier() const;
    // The lines of the result in the exported text: the action line only
    // for an action the sheet offers on this computer (`context`).
    std::vector<std::string> exportLines(const CheckupVerbContext& context) const;
};

void to_json(nlohmann::json& json, const CheckResult& result);
void from_json(const nlohmann::json& json, CheckResult& result);

// Whether `a` comes before `b` among findings: higher severity first, then the
// earlier category, then the smaller id. Used with a stable sort.
bool urgencyOrder(const CheckResult& a, const CheckResult& b);

// Why a check is not among the results.
struct OmissionReason {
    enum class Kind { inapplicable, tierNotGranted, needsHistory, probeFailed };

    Kind kind = Kind::inapplicable;
    AccessTier tier = AccessTier::unprivileged;  // read only with tierNotGranted

    static OmissionReason inapplicable() { return {Kind::inapplicable}; }
    static OmissionReason tierNotGranted(AccessTier tier) { return {Kind::tierNotGranted, tier}; }
    static OmissionReason needsHistory() { return {Kind::needsHistory}; }
    static OmissionReason probeFailed() { return {Kind::probeFailed}; }

    // The phrase the exported text gives the reason.
    std::string exportPhrase() const;

    friend bool operator==(const OmissionReason& left, const OmissionReason& right) {
        return left.kind == right.kind && (left.kind != Kind::tierNotGranted || left.tier == right.tier);
    }
    // An order for maps of reasons: by case, then tier.
    friend bool operator<(const OmissionReason& left, const OmissionReason& right);
};

template <>
struct RawNames<OmissionReason::Kind> {
    static constexpr std::array names{"inapplicable", "tierNotGranted", "needsHistory", "probeFailed"};
};

void to_json(nlohmann::json& json, const OmissionReason& reason);
void from_json(const nlohmann::json& json, OmissionReason& reason);

// One check that was left out, and why.
struct OmittedCheck {
    CheckID id;
    CheckCategory category = CheckCategory::driveHealth;
    std::string titleKey;
    OmissionReason reason;
    // The particular cause in a sentence (what is missing, what failed);
    // empty when the reason says it all.
    std::string why;

    friend bool operator==(const OmittedCheck&, const OmittedCheck&) = default;
};

void to_json(nlohmann::json& json, const OmittedCheck& omitted);
void from_json(const nlohmann::json& json, OmittedCheck& omitted);

// A maintenance job a finding asks for; identified by its task.
struct TuneUpStep {
    MaintenanceTaskID task = MaintenanceTaskID::quickLook;
    CheckResult because;

    friend bool operator==(const TuneUpStep&, const TuneUpStep&) = default;
};

// The report of one checkup run. Immutable once built.
struct CheckupReport {
    Date ranAt{};
    double duration = 0;  // seconds
    MachineProfile machine;
    GrantedTiers grants;
    std::vector<CheckResult> results;
    std::vector<OmittedCheck> omitted;

    friend bool operator==(const CheckupReport&, const CheckupReport&) = default;

    // Results whose severity is above `info`, in report order.
    std::vector<CheckResult> findings() const;
    // Results of severity `info`, in report order.
    std::vector<CheckResult> passed() const;
    // How many omissions each reason has; reasons that do not occur are absent.
    std::map<OmissionReason, int> omissionCounts() const;
    // Every category with a result, in category order.
    std::vector<CheckCategory> categoriesWithResults() const;
    // One category's results, in report order.
    std::vector<CheckResult> resultsIn(CheckCategory category) const;
    // One step per finding whose verb is `tuneUp`, in urgency order.
    std::vector<TuneUpStep> tuneUpSteps() const;
};

void to_json(nlohmann::json& json, const CheckupReport& report);
void from_json(const nlohmann::json& json, CheckupReport& report);

}  // namespace vantry

template <>
struct std::hash<vantry::Reading> {
    std::size_t operator()(const vantry::Reading& reading) const noexcept;
};
template <>
struct std::hash<vantry::CheckResult> {
    std::size_t operator()(const vantry::CheckResult& result) const noexcept;
};
template <>
struct std::hash<vantry::OmissionReason> {
    std::size_t operator()(const vantry::OmissionReason& reason) const noexcept;
};
template <>
struct std::hash<vantry::OmittedCheck> {
    std::size_t operator()(const vantry::OmittedCheck& omitted) const noexcept;
};
template <>
struct std::hash<vantry::TuneUpStep> {
    std::size_t operator()(const vantry::TuneUpStep& step) const noexcept;
};
