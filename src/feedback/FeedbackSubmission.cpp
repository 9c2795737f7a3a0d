#include "feedback/FeedbackSubmission.h"

#include "feedback/FeedbackProblem.h"
#include "feedback/FeedbackText.h"

#include <nlohmann/json.hpp>

namespace vantry {

namespace {

using nlohmann::json;

json environmentJson(const FeedbackEnvironment& environment) {
    return json{{"appBuild", environment.appBuild},
                {"appVersion", environment.appVersion},
                {"architecture", environment.architecture},
                {"osVersion", environment.osVersion}};
}

json diagnosticsJson(const FeedbackDiagnostics& diagnostics) {
    return json{{"diskFreeGB", diagnostics.diskFreeGB},
                {"diskTotalGB", diagnostics.diskTotalGB},
                {"grantedPermissions", diagnostics.grantedPermissions},
                {"memoryGB", diagnostics.memoryGB},
                {"modelIdentifier", diagnostics.modelIdentifier}};
}

bool readString(const json& object, const char* key, std::string& out) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return false;
    out = found->get<std::string>();
    return true;
}

bool readInteger(const json& object, const char* key, std::int64_t& out) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_number_integer()) return false;
    out = found->get<std::int64_t>();
    return true;
}

std::optional<FeedbackEnvironment> environmentFrom(const json& object) {
    FeedbackEnvironment environment;
    if (!object.is_object() || !readString(object, "appBuild", environment.appBuild) ||
        !readString(object, "appVersion", environment.appVersion) ||
        !readString(object, "architecture", environment.architecture) ||
        !readString(object, "osVersion", environment.osVersion)) {
        return std::nullopt;
    }
    return environment;
}

std::optional<FeedbackDiagnostics> diagnosticsFromDocument(const json& object) {
    FeedbackDiagnostics diagnostics;
    if (!object.is_object() || !readInteger(object, "diskFreeGB", diagnostics.diskFreeGB) ||
        !readInteger(object, "diskTotalGB", diagnostics.diskTotalGB) ||
        !readInteger(object, "memoryGB", diagnostics.memoryGB) ||
        !readString(object, "modelIdentifier", diagnostics.modelIdentifier)) {
        return std::nullopt;
    }
    const auto permissions = object.find("grantedPermissions");
    if (permissions == object.end() || !permissions->is_array()) return std::nullopt;
    for (const json& id : *permissions) {
        if (!id.is_string()) return std::nullopt;
        diagnostics.grantedPermissions.push_back(id.get<std::string>());
    }
    return diagnostics;
}

}  // namespace

std::string percentEncoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char raw : text) {
        const auto byte = static_cast<unsigned char>(raw);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += raw;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string FeedbackEnvironment::summaryLine() const {
    return "Vantry " + appVersion + " (" + appBuild + ") \u00B7 " + osVersion + " \u00B7 " + architecture;
}

std::vector<FeedbackFact> FeedbackDiagnostics::facts() const {
    return {{"Computer model", modelIdentifier},
            {"Memory", std::to_string(memoryGB) + " GB"},
            {"Free space", std::to_string(diskFreeGB) + " GB of " + std::to_string(diskTotalGB) + " GB"},
            {"Permissions", permissionsText()}};
}

std::string FeedbackDiagnostics::permissionsText() const {
    if (grantedPermissions.empty()) return "None";
    std::string joined;
    for (const std::string& id : grantedPermissions) {
        if (!joined.empty()) joined += ", ";
        joined += id;
    }
    return joined;
}

std::vector<std::string> FeedbackDiagnostics::factLines() const {
    std::vector<std::string> lines;
    for (const FeedbackFact& fact : facts()) lines.push_back(fact.label + ": " + fact.value);
    return lines;
}

std::optional<FeedbackSubmission> FeedbackSubmission::build(const FeedbackDraft& draft,
                                                            const FeedbackEnvironment& environment,
                                                            const std::optional<FeedbackDiagnostics>& diagnostics,
                                                            const std::optional<FeedbackCrashReport>& crash) {
    if (FeedbackProblem::check(draft.message, draft.replyTo)) return std::nullopt;
    FeedbackSubmission submission;
    submission.message = trimmedFeedbackText(draft.message);
    if (std::string address = trimmedFeedbackText(draft.replyTo); !address.empty()) {
        submission.replyTo = std::move(address);
    }
    submission.environment = environment;
    if (draft.includeDiagnostics) submission.diagnostics = diagnostics;
    if (draft.includeCrashReport) submission.crash = crash;
    return submission;
}

std::string FeedbackSubmission::plainText() const {
    std::vector<std::string> lines{message, "\u2014", environment.summaryLine()};
    if (replyTo) lines.push_back("Reply to: " + *replyTo);
    if (diagnostics) {
        lines.emplace_back();
        for (std::string& line : diagnostics->factLines()) lines.push_back(std::move(line));
    }
    if (crash) {
        lines.emplace_back();
        for (std::string& line : crash->transcriptLines()) lines.push_back(std::move(line));
    }
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\n';
        text += lines[i];
    }
    return text;
}

std::optional<std::string> FeedbackSubmission::mailDraftURL(const std::string& address) const {
    // The address goes in as given; one that could not stand before "?"
    // in a mailto address makes no draft.
    if (address.empty()) return std::nullopt;
    for (const char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '?' || c == '#' || c == '&' || c == '%') return std::nullopt;
    }
    const std::string subject = "Vantry feedback \u2014 " + environment.appVersion;
    return "mailto:" + address + "?subject=" + percentEncoded(subject) + "&body=" + percentEncoded(plainText());
}

std::string FeedbackSubmission::json() const {
    nlohmann::json document{{"environment", environmentJson(environment)}, {"message", message}};
    if (replyTo) document["replyTo"] = *replyTo;
    if (diagnostics) document["diagnostics"] = diagnosticsJson(*diagnostics);
    if (crash) document["crash"] = crash->toJson();
    // nlohmann keeps object keys sorted; invalid UTF-8 is replaced, never thrown.
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<FeedbackSubmission> FeedbackSubmission::fromJson(const std::string& text) {
    const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    FeedbackSubmission submission;
    if (!readString(document, "message", submission.message)) return std::nullopt;
    const auto environment = environmentFrom(document.value("environment", nlohmann::json()));
    if (!environment) return std::nullopt;
    submission.environment = *environment;
    if (document.contains("replyTo")) {
        std::string address;
        if (!readString(document, "replyTo", address)) return std::nullopt;
        submission.replyTo = address;
    }
    if (document.contains("diagnostics")) {
        submission.diagnostics = diagnosticsFromDocument(document["diagnostics"]);
        if (!submission.diagnostics) return std::nullopt;
    }
    if (document.contains("crash")) {
        submission.crash = FeedbackCrashReport::fromJson(document["crash"]);
        if (!submission.crash) return std::nullopt;
    }
    return submission;
}

}  // namespace vantry
