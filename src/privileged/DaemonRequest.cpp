#include "privileged/DaemonRequest.h"

#include "privileged/DaemonReply.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <optional>

namespace vantry {

namespace {

using nlohmann::json;

// Requests are at most three levels deep; a deeper payload is refused before
// it is parsed, so no input can make the parser or the destructor dig deep.
constexpr int kMaxDepth = 8;

bool withinDepth(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

class ArgumentReader {
public:
    explicit ArgumentReader(const json& args) : args_(args) {}
    bool ok() const { return ok_; }

    void integer(const char* key, std::int64_t& out) {
        const json* value = find(key);
        if (!value) return;
        if (value->is_number_unsigned()) {
            auto raw = value->get<std::uint64_t>();
            if (raw > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                ok_ = false;
                return;
            }
            out = static_cast<std::int64_t>(raw);
        } else if (value->is_number_integer()) {
            out = value->get<std::int64_t>();
        } else {
            ok_ = false;
        }
    }
    void boolean(const char* key, bool& out) {
        const json* value = find(key);
        if (!value) return;
        if (!value->is_boolean()) {
            ok_ = false;
            return;
        }
        out = value->get<bool>();
    }
    void string(const char* key, std::string& out) {
        const json* value = find(key);
        if (!value) return;
        if (!value->is_string()) {
            ok_ = false;
            return;
        }
        out = value->get<std::string>();
    }
    void strings(const char* key, std::vector<std::string>& out) {
        const json* value = find(key);
        if (!value) return;
        if (!value->is_array()) {
            ok_ = false;
            return;
        }
        out.clear();
        out.reserve(value->size());
        for (const auto& element : *value) {
            if (!element.is_string()) {
                ok_ = false;
                return;
            }
            out.push_back(element.get<std::string>());
        }
    }

private:
    const json* find(const char* key) {
        auto found = args_.find(key);
        if (found == args_.end()) {
            ok_ = false;
            return nullptr;
        }
        return &*found;
    }
    const json& args_;
    bool ok_ = true;
};

bool readArguments(DaemonOperation operation, const json& args, DaemonArguments& out) {
    ArgumentReader reader(args);
    switch (operation) {
        case DaemonOperation::capabilities:
        case DaemonOperation::resetAllToAuto:
        case DaemonOperation::ping:
        case DaemonOperation::terminateForUpdate:
        case DaemonOperation::systemNetworkConnections:
        case DaemonOperation::checkupReadings:
            break;
        case DaemonOperation::setFan:
            reader.integer("index", out.index);
            reader.boolean("manual", out.manual);
            reader.integer("targetRPM", out.targetRPM);
            break;
        case DaemonOperation::runMaintenance:
            reader.strings("taskIDs", out.taskIDs);
            break;
        case DaemonOperation::removeAppBundles:
        case DaemonOperation::removeSupportPaths:
            reader.strings("paths", out.paths);
            reader.boolean("permanent", out.permanent);
            break;
        case DaemonOperation::measurePrivilegedPaths:
        case DaemonOperation::removeSystemCachePaths:
        case DaemonOperation::removeSystemLogPaths:
        case DaemonOperation::removeGPUShaderCachePaths:
        case DaemonOperation::removeRosettaCachePaths:
        case DaemonOperation::removeTrashItems:
            reader.strings("paths", out.paths);
            break;
        case DaemonOperation::deleteLocalSnapshots:
            reader.integer("days", out.days);
            reader.string("volume", out.volume);
            break;
    }
    return reader.ok();
}

}  // namespace

std::string_view describe(RequestError error) {
    switch (error) {
        case RequestError::notJson: return "not JSON";
        case RequestError::tooDeep: return "nested too deeply";
        case RequestError::notAnObject: return "not an object";
        case RequestError::badSequence: return "missing or bad seq";
        case RequestError::unknownOperation: return "unknown op";
        case RequestError::badArguments: return "missing or bad args";
    }
    return "malformed";
}

std::expected<DaemonRequest, RequestError> parseRequest(std::string_view payload) {
    if (!withinDepth(payload)) return std::unexpected(RequestError::tooDeep);
    json document = json::parse(payload.begin(), payload.end(), nullptr, false);
    if (document.is_discarded()) return std::unexpected(RequestError::notJson);
    if (!document.is_object()) return std::unexpected(RequestError::notAnObject);

    DaemonRequest request;
    auto seq = document.find("seq");
    if (seq == document.end() || !seq->is_number_integer()) return std::unexpected(RequestError::badSequence);
    if (seq->is_number_unsigned()) {
        request.seq = seq->get<std::uint64_t>();
    } else {
        auto value = seq->get<std::int64_t>();
        if (value < 0) return std::unexpected(RequestError::badSequence);
        request.seq = static_cast<std::uint64_t>(value);
    }

    auto op = document.find("op");
    if (op == document.end() || !op->is_string()) return std::unexpected(RequestError::unknownOperation);
    auto operation = enumFromRaw<DaemonOperation>(op->get_ref<const std::string&>());
    if (!operation) return std::unexpected(RequestError::unknownOperation);
    request.operation = *operation;

    auto args = document.find("args");
    if (args == document.end() || !args->is_object()) return std::unexpected(RequestError::badArguments);
    if (!readArguments(request.operation, *args, request.arguments)) {
        return std::unexpected(RequestError::badArguments);
    }
    return request;
}

std::uint64_t readableSequence(std::string_view payload) {
    if (!withinDepth(payload)) return 0;
    json document = json::parse(payload.begin(), payload.end(), nullptr, false);
    if (!document.is_object()) return 0;
    auto seq = document.find("seq");
    if (seq == document.end() || !seq->is_number_unsigned()) return 0;
    return seq->get<std::uint64_t>();
}

std::string requestPayload(std::uint64_t seq, DaemonOperation operation, const nlohmann::json& args) {
    return encodeJson(json{{"seq", seq}, {"op", std::string(rawValue(operation))}, {"args", args}});
}

}  // namespace vantry
