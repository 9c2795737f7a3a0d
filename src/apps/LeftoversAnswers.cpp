#include "apps/LeftoversAnswers.h"

#include "base/TextCase.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>

namespace vantry {

namespace {

constexpr std::array kKinds{LeftoversAnswerKind::offered, LeftoversAnswerKind::actedOn, LeftoversAnswerKind::kept,
                            LeftoversAnswerKind::wavedAway, LeftoversAnswerKind::answered,
                            LeftoversAnswerKind::foundGone};

std::optional<LeftoversAnswerKind> kindNamed(const std::string& name) {
    for (auto kind : kKinds)
        if (rawName(kind) == name) return kind;
    return std::nullopt;
}

double unixSeconds(Date date) {
    return std::chrono::duration<double>(date.time_since_epoch()).count();
}

std::optional<std::string> optionalText(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) throw nlohmann::json::type_error::create(302, key, nullptr);
    return found->get<std::string>();
}

}  // namespace

std::string_view rawName(LeftoversAnswerKind kind) {
    switch (kind) {
    case LeftoversAnswerKind::offered: return "offered";
    case LeftoversAnswerKind::actedOn: return "actedOn";
    case LeftoversAnswerKind::kept: return "kept";
    case LeftoversAnswerKind::wavedAway: return "wavedAway";
    case LeftoversAnswerKind::answered: return "answered";
    case LeftoversAnswerKind::foundGone: return "foundGone";
    }
    return "answered";
}

const LeftoversAnswer* LeftoversAnswerLedger::find(const std::string& key) const {
    auto found = answers_.find(key);
    return found == answers_.end() ? nullptr : &found->second;
}

std::set<std::string> LeftoversAnswerLedger::keys() const {
    std::set<std::string> out;
    for (const auto& [key, answer] : answers_) out.insert(key);
    return out;
}

std::set<std::string> LeftoversAnswerLedger::settled() const {
    std::set<std::string> out;
    for (const auto& [key, answer] : answers_)
        if (answer.isFinal()) out.insert(key);
    return out;
}

bool LeftoversAnswerLedger::record(const LeftoversAnswer& answer) {
    auto [found, inserted] = answers_.try_emplace(answer.key, answer);
    if (inserted) return true;
    LeftoversAnswer& held = found->second;
    LeftoversAnswer next = held;
    if (!held.isFinal()) {
        next = answer;
        // What was offered stays what the reader was shown.
        if (held.bytesOffered > 0 && answer.bytesOffered == 0) next.bytesOffered = held.bytesOffered;
    } else if (held.kind == LeftoversAnswerKind::actedOn && answer.kind == LeftoversAnswerKind::actedOn) {
        next.bytesMoved += answer.bytesMoved;
        next.when = answer.when;
    }
    if (!next.desktopID) next.desktopID = answer.desktopID;
    if (!next.owner) next.owner = answer.owner;
    if (!next.package) next.package = answer.package;
    if (next == held) return false;
    held = std::move(next);
    return true;
}

bool LeftoversAnswerLedger::forget(const std::set<std::string>& keys) {
    bool changed = false;
    for (const auto& key : keys) changed = answers_.erase(key) > 0 || changed;
    return changed;
}

std::set<std::string> LeftoversAnswerLedger::installedAgain(const std::vector<BundleOnDisk>& presence) const {
    std::set<std::string> paths;
    std::set<std::string> ids;
    for (const auto& present : presence) {
        paths.insert(present.bundlePath);
        if (present.bundleID && !present.bundleID->empty()) ids.insert(lowercased(*present.bundleID));
    }
    std::set<std::string> back;
    for (const auto& [key, answer] : answers_) {
        if (paths.contains(key) || (answer.desktopID && ids.contains(lowercased(*answer.desktopID)))) back.insert(key);
    }
    return back;
}

std::string LeftoversAnswerLedger::encoded() const {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& [key, answer] : answers_) {
        nlohmann::ordered_json object;
        object["key"] = answer.key;
        if (answer.desktopID) object["desktopID"] = *answer.desktopID;
        if (answer.owner) object["owner"] = *answer.owner;
        if (answer.package) object["package"] = *answer.package;
        object["bytesOffered"] = answer.bytesOffered;
        object["answer"] = std::string(rawName(answer.kind));
        object["bytesMoved"] = answer.bytesMoved;
        object["when"] = unixSeconds(answer.when);
        array.push_back(std::move(object));
    }
    return array.dump();
}

std::optional<LeftoversAnswerLedger> LeftoversAnswerLedger::decoded(const std::string& text) {
    try {
        const auto json = nlohmann::json::parse(text);
        if (!json.is_array()) return std::nullopt;
        LeftoversAnswerLedger ledger;
        for (const auto& object : json) {
            if (!object.is_object()) return std::nullopt;
            LeftoversAnswer answer;
            answer.key = object.at("key").get<std::string>();
            if (answer.key.empty()) return std::nullopt;
            answer.desktopID = optionalText(object, "desktopID");
            answer.owner = optionalText(object, "owner");
            answer.package = optionalText(object, "package");
            answer.bytesOffered = object.at("bytesOffered").get<std::int64_t>();
            answer.bytesMoved = object.at("bytesMoved").get<std::int64_t>();
            auto kind = kindNamed(object.at("answer").get<std::string>());
            if (!kind) return std::nullopt;
            answer.kind = *kind;
            const double seconds = object.at("when").get<double>();
            if (!std::isfinite(seconds)) return std::nullopt;
            answer.when = Date(std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds)));
            ledger.answers_[answer.key] = std::move(answer);
        }
        return ledger;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

LeftoversAnswerLedger LeftoversAnswerLedger::fromAnnounced(const std::vector<std::string>& keys, Date when) {
    LeftoversAnswerLedger ledger;
    for (const auto& key : keys) {
        if (key.empty()) continue;
        ledger.answers_[key] = LeftoversAnswer{.key = key, .kind = LeftoversAnswerKind::answered, .when = when};
    }
    return ledger;
}

}  // namespace vantry
