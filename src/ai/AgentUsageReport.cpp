#include "ai/AgentUsageReport.h"

#include "ai/LogLines.h"
#include "base/Text.h"
#include "base/TextCase.h"
#include "model/InternetDateTime.h"
#include "system/CalendarMath.h"

#include <nlohmann/json.hpp>
#include <unicode/calendar.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>

namespace vantry {
namespace {

namespace fs = std::filesystem;

std::string textAt(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::int64_t wholeNumberAt(const nlohmann::json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return 0;
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(INT64_MAX) ? 0 : static_cast<std::int64_t>(value);
    }
    return it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

Date calendarStartOfDay(Date date) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status) || !calendar) return date;
    return startOfDay(date, *calendar).value_or(date);
}

}  // namespace

ModelRates AgentUsageReport::rates(std::string_view model) {
    const std::string name = lowercased(model);
    if (name.find("opus") != std::string::npos) return {15, 75, 18.75, 1.5};
    if (name.find("haiku") != std::string::npos) return {0.8, 4, 1, 0.08};
    return {3, 15, 3.75, 0.3};
}

std::string AgentUsageReport::family(std::string_view model) {
    const std::string name = lowercased(model);
    if (name.find("opus") != std::string::npos) return "Opus";
    if (name.find("sonnet") != std::string::npos) return "Sonnet";
    if (name.find("haiku") != std::string::npos) return "Haiku";
    return model.empty() ? "other" : std::string(model);
}

std::optional<Date> AgentUsageReport::parseTimestamp(std::string_view text) {
    if (auto whole = parseInternetDateTime(text)) return whole;
    // "…:12.345Z": the fraction is read apart, the rest as a whole-second date.
    const std::size_t dot = text.find('.', text.find('T') == std::string_view::npos ? text.size() : text.find('T'));
    if (dot == std::string_view::npos) return std::nullopt;
    std::size_t end = dot + 1;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    if (end == dot + 1) return std::nullopt;
    const auto base = parseInternetDateTime(std::string(text.substr(0, dot)) + std::string(text.substr(end)));
    if (!base) return std::nullopt;
    // Read in the C locale's way: stod follows the process's locale, whose point may be a comma.
    const double fraction =
        decimalNumber("0" + std::string(text.substr(dot, std::min<std::size_t>(end - dot, 10)))).value_or(0.0);
    return *base + std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(fraction));
}

std::optional<AgentUsageReport> AgentUsageReport::scan(Date now, const Sources& sources) {
    using std::chrono::seconds;
    const Date today = sources.startOfDay ? sources.startOfDay(now) : calendarStartOfDay(now);
    const Date weekStart = now - seconds(604'800);
    const Date blockStart = now - seconds(18'000);
    const Date hourStart = now - seconds(3'600);
    const Date fileCutoff = weekStart - seconds(86'400);

    AgentUsageReport report;
    std::set<std::string> seen;
    bool listed = false;
    for (const std::string& root : sources.projectRoots) {
        std::error_code error;
        fs::directory_iterator projects(root, error);
        if (error) continue;
        listed = true;
        for (const fs::directory_iterator end; projects != end; projects.increment(error)) {
            if (error) break;
            std::error_code kindError;
            if (!projects->is_directory(kindError) || kindError) continue;
            const std::string key = projects->path().filename().string();
            std::error_code listError;
            fs::directory_iterator files(projects->path(), listError);
            if (listError) continue;
            for (; files != end; files.increment(listError)) {
                if (listError) break;
                const std::string path = files->path().string();
                if (files->path().extension() != ".jsonl") continue;
                if (const auto modified = modificationDate(path); modified && *modified < fileCutoff) continue;
                forEachLogLine(path, [&](std::string_view line) {
                    const auto json = nlohmann::json::parse(line, nullptr, false);
                    if (json.is_discarded() || !json.is_object()) return true;
                    const auto message = json.find("message");
                    if (message == json.end() || !message->is_object() || message->empty()) return true;
                    const auto usage = message->find("usage");
                    if (usage == message->end() || !usage->is_object()) return true;
                    const std::string replyID = textAt(*message, "id");
                    const std::string requestID = textAt(json, "requestId");
                    if (!replyID.empty() && !requestID.empty() && !seen.insert(replyID + ":" + requestID).second)
                        return true;
                    const std::int64_t input = wholeNumberAt(*usage, "input_tokens");
                    const std::int64_t output = wholeNumberAt(*usage, "output_tokens");
                    const std::int64_t create = wholeNumberAt(*usage, "cache_creation_input_tokens");
                    const std::int64_t read = wholeNumberAt(*usage, "cache_read_input_tokens");
                    const std::string model = textAt(*message, "model");
                    const ModelRates rate = rates(model);
                    const std::int64_t total = input + output + create + read;
                    const Date when = parseTimestamp(textAt(json, "timestamp")).value_or(now);
                    if (when < weekStart) return true;
                    const double cost = (static_cast<double>(input) * rate.input +
                                         static_cast<double>(output) * rate.output +
                                         static_cast<double>(create) * rate.cacheCreate +
                                         static_cast<double>(read) * rate.cacheRead) /
                                        1'000'000.0;
                    if (when >= blockStart) report.block5hUSD += cost;
                    if (when >= hourStart) report.lastHourUSD += cost;
                    ProjectUsage& project = report.byProjectKey[key];
                    if (when >= today) {
                        report.todayTokens += total;
                        report.todayInput += input;
                        report.todayOutput += output;
                        report.todayCacheRead += read;
                        report.todayCacheCreate += create;
                        report.byModel[family(model)] += cost;
                        report.todayUSD += cost;
                        project.todayUSD += cost;
                        project.todayTokens += total;
                    }
                    report.weekUSD += cost;
                    project.weekUSD += cost;
                    return true;
                });
            }
        }
    }
    if (!listed || report.byProjectKey.empty()) return std::nullopt;
    report.generatedAt = now;
    return report;
}

}  // namespace vantry
