#pragma once

#include "helper/MaintenanceTaskID.h"
#include "base/RawEnum.h"
#include "platform/SettingsPane.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>

namespace vantry {

// How much a reading needs the user, lowest first; everything above `info`
// is a finding. JSON: {"warning":{}}.
enum class Severity { info, advisory, warning, critical };

template <>
struct RawNames<Severity> {
    static constexpr std::array names{"info", "advisory", "warning", "critical"};
};

// How a check knows, weakest first. JSON: {"measured":{}}.
enum class EvidenceClass { heuristic, correlated, derived, measured };

template <>
struct RawNames<EvidenceClass> {
    static constexpr std::array names{"heuristic", "correlated", "derived", "measured"};
};

void to_json(nlohmann::json& json, Severity severity);
void from_json(const nlohmann::json& json, Severity& severity);
void to_json(nlohmann::json& json, EvidenceClass evidence);
void from_json(const nlohmann::json& json, EvidenceClass& evidence);

// The page of the main window a `navigate` verb opens (raw strings in JSON).
enum class CheckupDestination { appsRunning, disk, applications, network, system };

template <>
struct RawNames<CheckupDestination> {
    static constexpr std::array names{"processes", "disk", "applications", "network", "system"};
};

// What an `act` verb does in the app.
enum class CheckupAct { restartMac };

template <>
struct RawNames<CheckupAct> {
    static constexpr std::array names{"restartMac"};
};

// What the user can do about a reading, with the button's label (already in
// the user's words). JSON: one member named after the case whose object holds
// the payloads under "_0", "_1" in order; `settings` holds the pane first.
class ActionVerb {
public:
    enum class Kind { act, tuneUp, reveal, navigate, settings, none };

    // `none`.
    ActionVerb() = default;

    static ActionVerb act(std::string label, CheckupAct act);
    static ActionVerb tuneUp(std::string label, MaintenanceTaskID task);
    static ActionVerb reveal(std::string label);
    static ActionVerb navigate(std::string label, CheckupDestination destination);
    static ActionVerb settings(SettingsPane pane, std::string label);
    static ActionVerb none() { return ActionVerb(); }

    Kind kind() const;
    // The label of every case but `none`.
    std::optional<std::string> label() const;
    std::optional<CheckupAct> actPayload() const;
    std::optional<MaintenanceTaskID> task() const;
    std::optional<CheckupDestination> destination() const;
    std::optional<SettingsPane> pane() const;
    // The verbs that free space: `act` and `tuneUp`.
    bool freesSpace() const { return kind() == Kind::act || kind() == Kind::tuneUp; }

    friend bool operator==(const ActionVerb&, const ActionVerb&) = default;

private:
    struct Act {
        std::string label;
        CheckupAct act;
        friend bool operator==(const Act&, const Act&) = default;
    };
    struct TuneUp {
        std::string label;
        MaintenanceTaskID task;
        friend bool operator==(const TuneUp&, const TuneUp&) = default;
    };
    struct Reveal {
        std::string label;
        friend bool operator==(const Reveal&, const Reveal&) = default;
    };
    struct Navigate {
        std::string label;
        CheckupDestination destination;
        friend bool operator==(const Navigate&, const Navigate&) = default;
    };
    struct Settings {
        SettingsPane pane;
        std::string label;
        friend bool operator==(const Settings&, const Settings&) = default;
    };
    struct None {
        friend bool operator==(const None&, const None&) = default;
    };

    std::variant<Act, TuneUp, Reveal, Navigate, Settings, None> value_{None{}};

    friend struct std::hash<ActionVerb>;
};

template <>
struct RawNames<ActionVerb::Kind> {
    static constexpr std::array names{"act", "tuneUp", "reveal", "navigate", "settings", "none"};
};

void to_json(nlohmann::json& json, const ActionVerb& verb);
void from_json(const nlohmann::json& json, ActionVerb& verb);

// How a reading is judged: severity, evidence and the verb offered. Built by
// the checks as they are; nothing caps or defaults one by another.
struct CheckupVerdict {
    Severity severity = Severity::info;
    EvidenceClass evidence = EvidenceClass::measured;
    ActionVerb action = ActionVerb::none();

    friend bool operator==(const CheckupVerdict&, const CheckupVerdict&) = default;
};

void to_json(nlohmann::json& json, const CheckupVerdict& verdict);
void from_json(const nlohmann::json& json, CheckupVerdict& verdict);

}  // namespace vantry

template <>
struct std::hash<vantry::ActionVerb> {
    std::size_t operator()(const vantry::ActionVerb& verb) const noexcept;
};

template <>
struct std::hash<vantry::CheckupVerdict> {
    std::size_t operator()(const vantry::CheckupVerdict& verdict) const noexcept;
};
