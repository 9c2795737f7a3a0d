#include "feedback/FeedbackCrashReport.h"

#include "feedback/FeedbackText.h"

#include <nlohmann/json.hpp>

#include <unicode/utf8.h>

#include <ctime>

namespace vantry {

namespace {

using nlohmann::json;

// A value that is a non-empty string, else none (another type counts as missing).
std::optional<std::string> text(const json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    std::string value = found->get<std::string>();
    if (value.empty()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> integer(const json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<std::int64_t>();
}

const json& member(const json& object, const char* key) {
    static const json none;
    if (!object.is_object()) return none;
    const auto found = object.find(key);
    return found == object.end() ? none : *found;
}

std::optional<json> parsedObject(std::string_view text) {
    json parsed = json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
    return parsed;
}

bool ownedByVantry(const json& header, const json& body) {
    const std::optional<std::string> ids[] = {text(body, "codeSigningID"), text(body, "bundleID"),
                                              text(header, "bundleID"),
                                              text(member(body, "bundleInfo"), "CFBundleIdentifier")};
    for (const auto& id : ids) {
        if (id && id->starts_with("com.vantry.")) return true;
    }
    return false;
}

std::string occurredText(const json& header, const json& body, std::chrono::system_clock::time_point written) {
    std::optional<std::string> stamp = text(header, "timestamp");
    if (!stamp) stamp = text(body, "captureTime");
    if (stamp) {
        std::vector<std::string> pieces;
        std::size_t at = 0;
        while (at <= stamp->size()) {
            const std::size_t space = stamp->find(' ', at);
            const std::size_t end = space == std::string::npos ? stamp->size() : space;
            if (end > at) pieces.push_back(stamp->substr(at, end - at));
            if (space == std::string::npos) break;
            at = space + 1;
        }
        if (pieces.size() >= 2 && pieces[0].size() == 10 && pieces[1].size() >= 5) {
            return pieces[0] + " " + pieces[1].substr(0, 5);
        }
    }
    return localMinuteText(written);
}

std::vector<std::string> frameLines(const json& body) {
    const json& threads = member(body, "threads");
    if (!threads.is_array()) return {};
    const json* crashed = nullptr;
    if (const auto index = integer(body, "faultingThread");
        index && *index >= 0 && static_cast<std::size_t>(*index) < threads.size()) {
        crashed = &threads[static_cast<std::size_t>(*index)];
    } else {
        for (const json& thread : threads) {
            const json& triggered = member(thread, "triggered");
            if (triggered.is_boolean() && triggered.get<bool>()) {
                crashed = &thread;
                break;
            }
        }
    }
    if (!crashed) return {};
    const json& images = member(body, "usedImages");
    const json& frames = member(*crashed, "frames");
    if (!frames.is_array()) return {};
    std::vector<std::string> lines;
    for (std::size_t n = 0; n < frames.size() && n < FeedbackCrashReport::kMaxFrames; ++n) {
        const json& frame = frames[n];
        std::string image = "?";
        if (const auto index = integer(frame, "imageIndex");
            index && *index >= 0 && images.is_array() && static_cast<std::size_t>(*index) < images.size()) {
            const json& used = images[static_cast<std::size_t>(*index)];
            if (auto name = text(used, "name")) image = *name;
            else if (auto id = text(used, "CFBundleIdentifier")) image = *id;
        }
        std::string location;
        if (auto symbol = text(frame, "symbol")) {
            location = *symbol;
            if (auto offset = integer(frame, "symbolLocation")) location += " + " + std::to_string(*offset);
        } else {
            location = "+ " + std::to_string(integer(frame, "imageOffset").value_or(0));
        }
        lines.push_back(std::to_string(n) + "  " + image + "  " + location);
    }
    return lines;
}

}  // namespace

std::string cleanedCrashField(std::string_view raw, std::size_t limit) {
    std::string flat(raw);
    for (char& c : flat) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    std::string trimmed = trimmedFeedbackText(flat);
    if (trimmed.size() <= limit) return trimmed;
    // Whole characters only: back up to the start of the character at the cut.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(trimmed[cut]) & 0xC0) == 0x80) --cut;
    trimmed.resize(cut);
    return trimmed;
}

std::string localMinuteText(std::chrono::system_clock::time_point moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm parts{};
    if (!localtime_r(&seconds, &parts)) return {};
    char buffer[64];  // room for any int the fields can hold
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, parts.tm_hour, parts.tm_min);
    return buffer;
}

std::vector<FeedbackFact> FeedbackCrashReport::facts() const {
    std::vector<FeedbackFact> rows;
    if (!occurred.empty()) rows.push_back({"Crash", occurred});
    std::string stopped;
    for (const std::string* part : {&process, &version, &osVersion}) {
        if (part->empty()) continue;
        if (!stopped.empty()) stopped += " \u00B7 ";
        stopped += *part;
    }
    rows.push_back({"What stopped", stopped});
    if (!exception.empty()) rows.push_back({"Reason", exception});
    if (!termination.empty()) rows.push_back({"Ended by", termination});
    return rows;
}

std::vector<std::string> FeedbackCrashReport::transcriptLines() const {
    std::vector<std::string> lines;
    for (const FeedbackFact& fact : facts()) lines.push_back(fact.label + ": " + fact.value);
    if (!frames.empty()) {
        lines.emplace_back();
        lines.insert(lines.end(), frames.begin(), frames.end());
    }
    return lines;
}

std::size_t FeedbackCrashReport::transcriptByteCount() const {
    const std::vector<std::string> lines = transcriptLines();
    std::size_t bytes = lines.empty() ? 0 : lines.size() - 1;
    for (const std::string& line : lines) bytes += line.size();
    return bytes;
}

void FeedbackCrashReport::clean() {
    for (std::string* field : {&process, &occurred, &version, &osVersion, &exception, &termination}) {
        *field = cleanedCrashField(*field);
    }
    if (frames.size() > kMaxFrames) frames.resize(kMaxFrames);
    for (std::string& frame : frames) frame = cleanedCrashField(frame);
    while (!frames.empty() && transcriptByteCount() > kTranscriptBytes) frames.pop_back();
}

nlohmann::json FeedbackCrashReport::toJson() const {
    return json{{"process", process},     {"occurred", occurred},       {"version", version},
                {"osVersion", osVersion}, {"exception", exception},     {"termination", termination},
                {"frames", frames}};
}

std::optional<FeedbackCrashReport> FeedbackCrashReport::fromJson(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    FeedbackCrashReport report;
    const std::pair<const char*, std::string*> fields[] = {
        {"process", &report.process},     {"occurred", &report.occurred},   {"version", &report.version},
        {"osVersion", &report.osVersion}, {"exception", &report.exception}, {"termination", &report.termination}};
    for (const auto& [key, field] : fields) {
        const auto found = object.find(key);
        if (found == object.end() || !found->is_string()) return std::nullopt;
        *field = found->get<std::string>();
    }
    const auto frames = object.find("frames");
    if (frames == object.end() || !frames->is_array()) return std::nullopt;
    for (const json& frame : *frames) {
        if (!frame.is_string()) return std::nullopt;
        report.frames.push_back(frame.get<std::string>());
    }
    return report;
}

std::optional<FeedbackCrashReport> FeedbackCrashReport::condenseReport(std::string_view content,
                                                                      std::chrono::system_clock::time_point written) {
    std::optional<json> header;
    std::optional<json> body;
    if (const std::size_t newline = content.find('\n'); newline != std::string_view::npos) {
        header = parsedObject(content.substr(0, newline));
        body = parsedObject(content.substr(newline + 1));
    }
    if (!header || !body) {
        header = parsedObject(content);
        if (!header) return std::nullopt;
        body = header;
    }
    if (!ownedByVantry(*header, *body)) return std::nullopt;
    const json& exceptionObject = member(*body, "exception");
    const std::optional<std::string> type = text(exceptionObject, "type");
    if (!type) return std::nullopt;

    FeedbackCrashReport report;
    report.exception = *type;
    if (auto signal = text(exceptionObject, "signal")) report.exception += " (" + *signal + ")";
    if (auto subtype = text(exceptionObject, "subtype")) report.exception += " \u00B7 " + *subtype;

    std::optional<std::string> process = text(*header, "app_name");
    if (!process) process = text(*header, "name");
    if (!process) process = text(*body, "procName");
    report.process = process.value_or("Vantry");
    report.occurred = occurredText(*header, *body, written);

    const json& bundleInfo = member(*body, "bundleInfo");
    std::optional<std::string> shortVersion = text(*header, "app_version");
    if (!shortVersion) shortVersion = text(bundleInfo, "CFBundleShortVersionString");
    std::optional<std::string> build = text(*header, "build_version");
    if (!build) build = text(bundleInfo, "CFBundleVersion");
    if (shortVersion) report.version = build ? *shortVersion + " (" + *build + ")" : *shortVersion;

    if (auto os = text(*header, "os_version")) report.osVersion = *os;
    else if (auto train = text(member(*body, "osVersion"), "train")) report.osVersion = *train;

    const json& termination = member(*body, "termination");
    if (auto indicator = text(termination, "indicator")) {
        report.termination = *indicator;
    } else if (auto space = text(termination, "namespace")) {
        report.termination = *space;
        if (auto code = integer(termination, "code")) report.termination += " " + std::to_string(*code);
    }
    report.frames = frameLines(*body);
    report.clean();
    return report;
}

}  // namespace vantry
