#include "checkup/CheckupReport.h"

#include "checkup/CheckupVerbContext.h"

#include "checkup/KeyedCase.h"
#include "model/Hashing.h"
#include "model/InternetDateTime.h"

#include <algorithm>
#include <climits>
#include <set>

namespace vantry {

namespace {

using Json = nlohmann::json;

const Json& requiredObject(const Json& json, const char* what) {
    if (!json.is_object()) throw Json::type_error::create(302, std::string(what) + " is an object", &json);
    return json;
}

}  // namespace

// MARK: - Reading

void to_json(Json& json, const Reading& reading) {
    json = Json{{"title", reading.titleKey},
                {"value", reading.value},
                {"detail", reading.detail},
                {"valueKind", reading.valueKind}};
    if (reading.freeableBytes) json["freeableBytes"] = *reading.freeableBytes;
    if (!reading.subjects.empty()) json["subjects"] = reading.subjects;
}

void from_json(const Json& json, Reading& reading) {
    requiredObject(json, "a reading");
    Reading decoded;
    decoded.titleKey = requiredString(json, "title");
    decoded.value = requiredString(json, "value");
    decoded.detail = requiredString(json, "detail");
    decoded.valueKind = requiredRaw<Reading::ValueKind>(json, "valueKind");
    if (auto found = json.find("freeableBytes"); found != json.end() && !found->is_null()) {
        if (!found->is_number_integer() ||
            (found->is_number_unsigned() && found->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)))
            throw Json::type_error::create(302, "freeableBytes is not a 64-bit integer", &*found);
        decoded.freeableBytes = found->get<std::int64_t>();
    }
    // Reports written before subjects were kept have none.
    if (auto found = json.find("subjects"); found != json.end() && found->is_array()) {
        for (const auto& subject : *found)
            if (subject.is_string()) decoded.subjects.push_back(subject.get<std::string>());
    }
    reading = std::move(decoded);
}

// MARK: - CheckResult

ChipTier CheckResult::chipTier() const {
    switch (verdict.severity) {
        case Severity::critical:
        case Severity::warning: return ChipTier::wrong;
        case Severity::advisory: return ChipTier::improvable;
        case Severity::info: break;
    }
    switch (reading.valueKind) {
        case Reading::ValueKind::state: return ChipTier::confirmed;
        case Reading::ValueKind::measurement: return ChipTier::inRange;
        case Reading::ValueKind::count: return ChipTier::neutral;
    }
    return ChipTier::neutral;
}

namespace {

std::string_view severityMarker(Severity severity) {
    switch (severity) {
        case Severity::info: return "[ok]";
        case Severity::advisory: return "[look]";
        case Severity::warning: return "[fix]";
        case Severity::critical: return "[urgent]";
    }
    return "[ok]";
}

}  // namespace

std::vector<std::string> CheckResult::exportLines(const CheckupVerbContext& context) const {
    std::vector<std::string> lines;
    lines.push_back("  " + std::string(severityMarker(verdict.severity)) + " " + reading.titleKey + " — " +
                    reading.value);
    lines.push_back("      " + reading.detail);
    // A finding that names its subjects lists them; a `reveal` verb is offered
    // nowhere, so its label is never printed as if it were.
    for (const auto& subject : reading.subjects) lines.push_back("      · " + subject);
    // The one list of what the sheet offers: a verb offered nowhere here prints nothing.
    if (auto label = CheckupPageWording::verbLabel(verdict.action, context)) lines.push_back("      → " + *label);
    return lines;
}

void to_json(Json& json, const CheckResult& result) {
    json = Json{{"id", result.id}, {"category", result.category}, {"reading", result.reading}, {"verdict", result.verdict}};
}

void from_json(const Json& json, CheckResult& result) {
    requiredObject(json, "a result");
    result = CheckResult{json.at("id").get<CheckID>(), requiredRaw<CheckCategory>(json, "category"),
                         json.at("reading").get<Reading>(), json.at("verdict").get<CheckupVerdict>()};
}

bool urgencyOrder(const CheckResult& a, const CheckResult& b) {
    if (a.verdict.severity != b.verdict.severity) return a.verdict.severity > b.verdict.severity;
    if (a.category != b.category) return a.category < b.category;
    return a.id.rawValue < b.id.rawValue;
}

// MARK: - OmissionReason

std::string OmissionReason::exportPhrase() const {
    switch (kind) {
        case Kind::tierNotGranted:
            switch (tier) {
                case AccessTier::unprivileged: return "needs a permission this computer has not granted";
                case AccessTier::fullDiskAccess: return "needs access to every folder";
                case AccessTier::privilegedHelper: return "needs the privileged helper";
            }
            break;
        case Kind::inapplicable: return "does not apply to this computer";
        case Kind::needsHistory: return "needs a week of readings";
        case Kind::probeFailed: return "could not be read";
    }
    return "could not be read";
}

bool operator<(const OmissionReason& left, const OmissionReason& right) {
    if (left.kind != right.kind) return left.kind < right.kind;
    if (left.kind != OmissionReason::Kind::tierNotGranted) return false;
    return left.tier < right.tier;
}

void to_json(Json& json, const OmissionReason& reason) {
    Json payload = Json::object();
    if (reason.kind == OmissionReason::Kind::tierNotGranted) payload["_0"] = reason.tier;
    json = keyedCase(reason.kind, std::move(payload));
}

void from_json(const Json& json, OmissionReason& reason) {
    auto [kind, payload] = decodeKeyedCase<OmissionReason::Kind>(json);
    reason = OmissionReason{kind};
    if (kind == OmissionReason::Kind::tierNotGranted) reason.tier = payload->at("_0").get<AccessTier>();
}

// MARK: - OmittedCheck

void to_json(Json& json, const OmittedCheck& omitted) {
    json = Json{{"id", omitted.id}, {"category", omitted.category}, {"title", omitted.titleKey}, {"reason", omitted.reason}};
    if (!omitted.why.empty()) json["why"] = omitted.why;
}

void from_json(const Json& json, OmittedCheck& omitted) {
    requiredObject(json, "an omitted check");
    omitted = OmittedCheck{json.at("id").get<CheckID>(), requiredRaw<CheckCategory>(json, "category"),
                           requiredString(json, "title"), json.at("reason").get<OmissionReason>()};
    if (auto found = json.find("why"); found != json.end() && found->is_string()) omitted.why = found->get<std::string>();
}

// MARK: - CheckupReport

std::vector<CheckResult> CheckupReport::findings() const {
    std::vector<CheckResult> found;
    for (const auto& result : results)
        if (result.verdict.severity != Severity::info) found.push_back(result);
    return found;
}

std::vector<CheckResult> CheckupReport::passed() const {
    std::vector<CheckResult> found;
    for (const auto& result : results)
        if (result.verdict.severity == Severity::info) found.push_back(result);
    return found;
}

std::map<OmissionReason, int> CheckupReport::omissionCounts() const {
    std::map<OmissionReason, int> counts;
    for (const auto& check : omitted) ++counts[check.reason];
    return counts;
}

std::vector<CheckCategory> CheckupReport::categoriesWithResults() const {
    std::vector<CheckCategory> categories;
    for (CheckCategory category : allCases<CheckCategory>()) {
        if (std::any_of(results.begin(), results.end(),
                        [category](const CheckResult& result) { return result.category == category; }))
            categories.push_back(category);
    }
    return categories;
}

std::vector<CheckResult> CheckupReport::resultsIn(CheckCategory category) const {
    std::vector<CheckResult> found;
    for (const auto& result : results)
        if (result.category == category) found.push_back(result);
    return found;
}

std::vector<TuneUpStep> CheckupReport::tuneUpSteps() const {
    auto ordered = findings();
    std::stable_sort(ordered.begin(), ordered.end(), urgencyOrder);
    std::vector<TuneUpStep> steps;
    for (const auto& finding : ordered)
        if (auto task = finding.verdict.action.task()) steps.push_back(TuneUpStep{*task, finding});
    return steps;
}

void to_json(Json& json, const CheckupReport& report) {
    json = Json{{"ranAt", formatInternetDateTime(report.ranAt)},
                {"duration", report.duration},
                {"machine", report.machine},
                {"grants", report.grants},
                {"results", report.results},
                {"omitted", report.omitted}};
}

void from_json(const Json& json, CheckupReport& report) {
    requiredObject(json, "a report");
    CheckupReport decoded;
    auto ranAt = parseInternetDateTime(requiredString(json, "ranAt"));
    if (!ranAt) throw Json::other_error::create(501, "ranAt is not an internet date-time", &json.at("ranAt"));
    decoded.ranAt = *ranAt;
    const auto& duration = json.at("duration");
    if (!duration.is_number()) throw Json::type_error::create(302, "duration is not a number", &duration);
    decoded.duration = duration.get<double>();
    decoded.machine = json.at("machine").get<MachineProfile>();
    decoded.grants = json.at("grants").get<GrantedTiers>();
    const auto& results = json.at("results");
    const auto& omitted = json.at("omitted");
    if (!results.is_array() || !omitted.is_array())
        throw Json::type_error::create(302, "results and omitted are arrays", &json);
    decoded.results = results.get<std::vector<CheckResult>>();
    decoded.omitted = omitted.get<std::vector<OmittedCheck>>();
    report = std::move(decoded);
}

}  // namespace vantry

std::size_t std::hash<vantry::Reading>::operator()(const vantry::Reading& reading) const noexcept {
    std::size_t seed = vantry::hashAll(reading.titleKey, reading.value, reading.detail, reading.valueKind,
                                       reading.freeableBytes);
    for (const auto& subject : reading.subjects) seed = vantry::hashAll(seed, subject);
    return seed;
}

std::size_t std::hash<vantry::CheckResult>::operator()(const vantry::CheckResult& result) const noexcept {
    return vantry::hashAll(result.id, result.category, result.reading, result.verdict);
}

std::size_t std::hash<vantry::OmissionReason>::operator()(const vantry::OmissionReason& reason) const noexcept {
    if (reason.kind == vantry::OmissionReason::Kind::tierNotGranted) return vantry::hashAll(reason.kind, reason.tier);
    return vantry::hashAll(reason.kind);
}

std::size_t std::hash<vantry::OmittedCheck>::operator()(const vantry::OmittedCheck& omitted) const noexcept {
    return vantry::hashAll(omitted.id, omitted.category, omitted.titleKey, omitted.reason, omitted.why);
}

std::size_t std::hash<vantry::TuneUpStep>::operator()(const vantry::TuneUpStep& step) const noexcept {
    return vantry::hashAll(std::string(vantry::rawValue(step.task)), step.because);
}
