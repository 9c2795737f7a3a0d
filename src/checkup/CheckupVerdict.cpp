/*
 * Holds the verb a reading offers as a variant with one alternative per kind, and moves verbs and
 * verdicts to and from JSON and into hashes. The factories fill the variant, `kind` reads its
 * index, and each accessor answers only for the alternatives that carry its payload. Writing and
 * reading JSON both branch on the kind, so the payload positions in the two switches must stay in
 * step. A verdict's conversion and hash build on those of its three parts.
 */
#include "checkup/CheckupVerdict.h"

#include "checkup/KeyedCase.h"
#include "model/Hashing.h"

namespace vantry {

void to_json(nlohmann::json& json, Severity severity) { json = keyedCase(severity); }
// Only the case itself is used; the payload that comes with it is dropped, since a severity
// carries none.
void from_json(const nlohmann::json& json, Severity& severity) { severity = decodeKeyedCase<Severity>(json).first; }
void to_json(nlohmann::json& json, EvidenceClass evidence) { json = keyedCase(evidence); }
void from_json(const nlohmann::json& json, EvidenceClass& evidence) {
    evidence = decodeKeyedCase<EvidenceClass>(json).first;
}

ActionVerb ActionVerb::act(std::string label, CheckupAct act) {
    ActionVerb verb;
    verb.value_ = Act{std::move(label), act};
    return verb;
}

ActionVerb ActionVerb::tuneUp(std::string label, MaintenanceTaskID task) {
    ActionVerb verb;
    verb.value_ = TuneUp{std::move(label), task};
    return verb;
}

ActionVerb ActionVerb::reveal(std::string label) {
    ActionVerb verb;
    verb.value_ = Reveal{std::move(label)};
    return verb;
}

ActionVerb ActionVerb::navigate(std::string label, CheckupDestination destination) {
    ActionVerb verb;
    verb.value_ = Navigate{std::move(label), destination};
    return verb;
}

ActionVerb ActionVerb::settings(SettingsPane pane, std::string label) {
    ActionVerb verb;
    verb.value_ = Settings{pane, std::move(label)};
    return verb;
}

// The cast works because the variant lists its alternatives in the order of `Kind`: `Act` is index
// 0 and `None` is index 5. A new kind must go at the same position in both, and in the `RawNames`
// list, or verbs would be taken for other kinds.
ActionVerb::Kind ActionVerb::kind() const { return static_cast<Kind>(value_.index()); }

std::optional<std::string> ActionVerb::label() const {
    return std::visit(
        [](const auto& value) -> std::optional<std::string> {
            // Chosen at compile time for each alternative: those with a `label` member return it,
            // and `None`, which has none, gives nullopt. A new alternative with a label needs no
            // change here.
            if constexpr (requires { value.label; }) {
                return value.label;
            } else {
                return std::nullopt;
            }
        },
        value_);
}

// Like the three accessors below, it asks the variant for one alternative and gives nullopt for
// any other kind, so callers may ask without checking the kind first.
std::optional<CheckupAct> ActionVerb::actPayload() const {
    if (auto* act = std::get_if<Act>(&value_)) return act->act;
    return std::nullopt;
}

std::optional<MaintenanceTaskID> ActionVerb::task() const {
    if (auto* tune = std::get_if<TuneUp>(&value_)) return tune->task;
    return std::nullopt;
}

std::optional<CheckupDestination> ActionVerb::destination() const {
    if (auto* navigate = std::get_if<Navigate>(&value_)) return navigate->destination;
    return std::nullopt;
}

std::optional<SettingsPane> ActionVerb::pane() const {
    if (auto* settings = std::get_if<Settings>(&value_)) return settings->pane;
    return std::nullopt;
}

void to_json(nlohmann::json& json, const ActionVerb& verb) {
    nlohmann::json payload = nlohmann::json::object();
    // Each branch dereferences only the optionals its kind is sure to hold. Reading the pane in
    // the `navigate` branch, for example, would dereference an empty optional.
    switch (verb.kind()) {
        case ActionVerb::Kind::act:
            payload = {{"_0", *verb.label()}, {"_1", *verb.actPayload()}};
            break;
        case ActionVerb::Kind::tuneUp:
            payload = {{"_0", *verb.label()}, {"_1", *verb.task()}};
            break;
        case ActionVerb::Kind::reveal:
            payload = {{"_0", *verb.label()}};
            break;
        case ActionVerb::Kind::navigate:
            payload = {{"_0", *verb.label()}, {"_1", *verb.destination()}};
            break;
        case ActionVerb::Kind::settings:
            // The pane comes before the label here, the reverse of the other two-part verbs.
            // Swapping them would break reading JSON already written.
            payload = {{"_0", *verb.pane()}, {"_1", *verb.label()}};
            break;
        case ActionVerb::Kind::none:
            break;
    }
    json = keyedCase(verb.kind(), std::move(payload));
}

void from_json(const nlohmann::json& json, ActionVerb& verb) {
    auto [kind, payload] = decodeKeyedCase<ActionVerb::Kind>(json);
    const auto& members = *payload;
    switch (kind) {
        case ActionVerb::Kind::act:
            // The arguments are read before the assignment, so if one of them throws, `verb` keeps
            // its old value.
            verb = ActionVerb::act(requiredString(members, "_0"), requiredRaw<CheckupAct>(members, "_1"));
            return;
        case ActionVerb::Kind::tuneUp:
            verb = ActionVerb::tuneUp(requiredString(members, "_0"), requiredRaw<MaintenanceTaskID>(members, "_1"));
            return;
        case ActionVerb::Kind::reveal:
            verb = ActionVerb::reveal(requiredString(members, "_0"));
            return;
        case ActionVerb::Kind::navigate:
            verb = ActionVerb::navigate(requiredString(members, "_0"), requiredRaw<CheckupDestination>(members, "_1"));
            return;
        case ActionVerb::Kind::settings:
            verb = ActionVerb::settings(members.at("_0").get<SettingsPane>(), requiredString(members, "_1"));
            return;
        case ActionVerb::Kind::none:
            verb = ActionVerb::none();
            return;
    }
}

void to_json(nlohmann::json& json, const CheckupVerdict& verdict) {
    json = nlohmann::json{{"severity", verdict.severity}, {"evidence", verdict.evidence}, {"action", verdict.action}};
}

void from_json(const nlohmann::json& json, CheckupVerdict& verdict) {
    // Reports a wrong type in the library's own exception class, so callers can catch it along
    // with its other type errors. A missing member makes `at` throw out_of_range instead, and the
    // verdict is assigned only once all three parts are read.
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "a verdict is an object", &json);
    verdict = CheckupVerdict{json.at("severity").get<Severity>(), json.at("evidence").get<EvidenceClass>(),
                             json.at("action").get<ActionVerb>()};
}

}  // namespace vantry

std::size_t std::hash<vantry::ActionVerb>::operator()(const vantry::ActionVerb& verb) const noexcept {
    // Hashes every payload through the accessors, with the absent ones as nullopt, so equal verbs
    // hash alike. The kind keeps a `reveal` with an empty label apart from `none` in what is
    // hashed.
    return vantry::hashAll(verb.kind(), verb.label().value_or(""), verb.actPayload(), verb.task(), verb.destination(),
                           verb.pane());
}

std::size_t std::hash<vantry::CheckupVerdict>::operator()(const vantry::CheckupVerdict& verdict) const noexcept {
    return vantry::hashAll(verdict.severity, verdict.evidence, verdict.action);
}
