#include "privileged/CheckupReadings.h"

#include <nlohmann/json.hpp>

namespace vantry {

namespace {

using Json = nlohmann::json;

constexpr const char* kStates[] = {"read", "absent", "failed"};
constexpr const char* kKinds[] = {"toolFailed", "toolTimedOut", "unrecognisedOutput"};

template <class E, std::size_t N>
E enumFrom(const Json& value, const char* const (&names)[N]) {
    if (!value.is_string()) throw Json::type_error::create(302, "expected a text", &value);
    for (std::size_t index = 0; index < N; ++index)
        if (value.get_ref<const std::string&>() == names[index]) return static_cast<E>(index);
    throw Json::other_error::create(501, "unknown raw value", &value);
}

Json sectionJson(const HelperSection& section) {
    Json json{{"state", kStates[static_cast<int>(section.state)]}};
    if (section.state == HelperSection::State::absent) json["source"] = section.absentSource;
    if (section.state == HelperSection::State::failed) {
        json["problem"] = Json{{"kind", kKinds[static_cast<int>(section.problem.kind)]},
                               {"tool", section.problem.tool},
                               {"status", section.problem.status},
                               {"text", section.problem.text}};
    }
    return json;
}

void readSection(const Json& json, HelperSection& section) {
    if (!json.is_object()) throw Json::type_error::create(302, "a section is an object", &json);
    section.state = enumFrom<HelperSection::State>(json.at("state"), kStates);
    if (section.state == HelperSection::State::absent) section.absentSource = json.at("source").get<std::string>();
    if (section.state == HelperSection::State::failed) {
        const Json& problem = json.at("problem");
        section.problem.kind = enumFrom<HelperSection::Problem::Kind>(problem.at("kind"), kKinds);
        section.problem.tool = problem.at("tool").get<std::string>();
        section.problem.status = problem.at("status").get<std::int32_t>();
        section.problem.text = problem.at("text").get<std::string>();
    }
}

bool isRead(const HelperSection& section) { return section.state == HelperSection::State::read; }

}  // namespace

void to_json(Json& json, const CheckupReadings& readings) {
    Json firewall = sectionJson(readings.firewall);
    if (isRead(readings.firewall)) firewall["filtering"] = readings.firewall.filtering;
    Json listeners = sectionJson(readings.listeners);
    if (isRead(readings.listeners)) {
        listeners["reachable"] = readings.listeners.reachablePrograms;
        listeners["loopbackOnly"] = readings.listeners.loopbackOnlyPrograms;
    }
    Json drives = sectionJson(readings.driveHealth);
    if (isRead(readings.driveHealth)) {
        drives["drives"] = Json::array();
        for (const auto& drive : readings.driveHealth.drives)
            drives["drives"].push_back(Json{{"device", drive.device}, {"passed", drive.passed}});
    }
    Json snapshots = sectionJson(readings.snapshots);
    if (isRead(readings.snapshots)) {
        snapshots["kind"] = readings.snapshots.kind;
        snapshots["count"] = readings.snapshots.count;
    }
    Json crashes = sectionJson(readings.crashRecords);
    if (isRead(readings.crashRecords)) crashes["recordedAt"] = readings.crashRecords.recordedAt;
    json = Json{{"firewall", firewall},
                {"listeners", listeners},
                {"driveHealth", drives},
                {"snapshots", snapshots},
                {"crashRecords", crashes}};
}

void from_json(const Json& json, CheckupReadings& readings) {
    if (!json.is_object()) throw Json::type_error::create(302, "the readings are an object", &json);
    CheckupReadings decoded;
    readSection(json.at("firewall"), decoded.firewall);
    if (isRead(decoded.firewall)) decoded.firewall.filtering = json.at("firewall").at("filtering").get<bool>();
    readSection(json.at("listeners"), decoded.listeners);
    if (isRead(decoded.listeners)) {
        decoded.listeners.reachablePrograms = json.at("listeners").at("reachable").get<std::vector<std::string>>();
        decoded.listeners.loopbackOnlyPrograms = json.at("listeners").at("loopbackOnly").get<std::vector<std::string>>();
    }
    readSection(json.at("driveHealth"), decoded.driveHealth);
    if (isRead(decoded.driveHealth)) {
        for (const auto& drive : json.at("driveHealth").at("drives"))
            decoded.driveHealth.drives.push_back({drive.at("device").get<std::string>(), drive.at("passed").get<bool>()});
    }
    readSection(json.at("snapshots"), decoded.snapshots);
    if (isRead(decoded.snapshots)) {
        decoded.snapshots.kind = json.at("snapshots").at("kind").get<std::string>();
        decoded.snapshots.count = json.at("snapshots").at("count").get<std::int64_t>();
    }
    readSection(json.at("crashRecords"), decoded.crashRecords);
    if (isRead(decoded.crashRecords))
        decoded.crashRecords.recordedAt = json.at("crashRecords").at("recordedAt").get<std::vector<std::int64_t>>();
    readings = std::move(decoded);
}

}  // namespace vantry
