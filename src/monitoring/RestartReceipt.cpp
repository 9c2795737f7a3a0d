#include "monitoring/RestartReceipt.h"

#include "platform/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace vantry {

namespace {

double requiredNumber(const nlohmann::json& json, const char* key) {
    const auto& value = json.at(key);
    if (!value.is_number()) throw nlohmann::json::type_error::create(302, std::string(key) + " is not a number", &value);
    return value.get<double>();
}

}  // namespace

void to_json(nlohmann::json& json, const RestartReadings& readings) {
    json = nlohmann::json{{"freeGB", readings.freeGB},
                          {"swapGB", readings.swapGB},
                          {"pressure", readings.pressure},
                          {"bootTime", secondsSinceReferenceDate(readings.bootTime)},
                          {"takenAt", secondsSinceReferenceDate(readings.takenAt)}};
}

void from_json(const nlohmann::json& json, RestartReadings& readings) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "restart readings are an object", &json);
    RestartReadings decoded;
    decoded.freeGB = requiredNumber(json, "freeGB");
    decoded.swapGB = requiredNumber(json, "swapGB");
    decoded.pressure = json.at("pressure").get<MemoryPressureLevel>();
    decoded.bootTime = dateFromReferenceSeconds(requiredNumber(json, "bootTime"));
    decoded.takenAt = dateFromReferenceSeconds(requiredNumber(json, "takenAt"));
    readings = decoded;
}

void RestartReadings::save(const RestartReadings& readings, PreferenceDomain& defaults) {
    std::string text;
    try {
        // JSON has no NaN or infinity; the encoder would write null.
        for (double value : {readings.freeGB, readings.swapGB, secondsSinceReferenceDate(readings.bootTime),
                             secondsSinceReferenceDate(readings.takenAt)}) {
            if (!std::isfinite(value)) throw nlohmann::json::other_error::create(501, "a reading is not a finite number", nullptr);
        }
        text = nlohmann::json(readings).dump();
    } catch (const nlohmann::json::exception& error) {
        static const Log log("memory");
        log.error("restart readings failed to encode: {}", pub(error.what()));
        return;
    }
    defaults.set(kKey, PropertyValue::Data(text.begin(), text.end()));
}

std::optional<RestartReadings> RestartReadings::takeSaved(PreferenceDomain& defaults) {
    auto stored = defaults.object(kKey);
    if (!stored) return std::nullopt;
    defaults.remove(kKey);
    const auto* data = stored->asData();
    if (!data) return std::nullopt;
    auto json = nlohmann::json::parse(data->begin(), data->end(), nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    try {
        return json.get<RestartReadings>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<ActReceipt> restartReceipt(const std::optional<RestartReadings>& saved, std::optional<Date> bootTime,
                                         Date now, const Snapshot& memory, MemoryPressureLevel kernelPressure) {
    if (!saved || !bootTime) return std::nullopt;
    if (!(*bootTime - saved->bootTime > kRestartBootShift)) return std::nullopt;
    if (!(now - saved->takenAt < std::chrono::seconds(1800))) return std::nullopt;
    MemoryPressureLevel pressureNow =
        kernelPressure != MemoryPressureLevel::unknown ? kernelPressure : memory.pressureLevel;
    return ActReceipt::build("Restarted", {ActReceipt::freeMemoryLine(saved->freeGB, memory.freeGB),
                                           ActReceipt::swapLine(saved->swapGB, memory.swapUsedGB),
                                           ActReceipt::shortOfMemoryLine(saved->pressure, pressureNow)});
}

}  // namespace vantry
