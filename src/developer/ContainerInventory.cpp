#include "developer/ContainerInventory.h"

#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/Log.h"
#include "ui/ValueFormatting.h"

#include <nlohmann/json.hpp>

namespace vantry::ContainerInventory {

namespace {

constexpr double kCommandSeconds = 120;
const std::string kImagesFormat = "{{.ID}}|{{.Repository}}:{{.Tag}}|{{.Size}}|{{.CreatedSince}}";
const std::string kContainersFormat = "{{.ID}}|{{.Names}}|{{.Image}}|{{.Status}}|{{.State}}";

std::vector<std::string> columns(const std::string& line) {
    const auto parts = splitFields(line, '|');
    return {parts.begin(), parts.end()};
}

bool hasText(const std::string& text) { return text.find_first_not_of(" \t\r\n") != std::string::npos; }

std::string firstLine(const std::string& text) {
    auto all = nonEmptyLines(text);
    return all.empty() ? std::string() : all.front();
}

// The members of an array of objects, or none when the text is anything else.
std::optional<nlohmann::json> objectArray(const std::string& json) {
    auto parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) return std::nullopt;
    for (const auto& element : parsed) {
        if (!element.is_object()) return std::nullopt;
    }
    return parsed;
}

std::optional<std::string> stringAt(const nlohmann::json& object, const char* key) {
    auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::string lowered(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

std::vector<ContainerImage> parseImageLines(const std::string& output, const std::string& runtime) {
    std::vector<ContainerImage> images;
    for (const auto& line : nonEmptyLines(output)) {
        auto parts = columns(line);
        if (parts.size() < 4 || parts[0].empty()) continue;
        images.push_back({parts[0], parts[1], parts[2], parts[3], runtime});
    }
    return images;
}

std::vector<ContainerInstance> parseContainerLines(const std::string& output, const std::string& runtime) {
    std::vector<ContainerInstance> containers;
    for (const auto& line : nonEmptyLines(output)) {
        auto parts = columns(line);
        if (parts.size() < 5 || parts[0].empty()) continue;
        containers.push_back({parts[0], parts[1], parts[2], parts[3], parts[4] == "running", runtime});
    }
    return containers;
}

std::string containerSizeText(const nlohmann::json* size) {
    if (!size) return "\u2014";
    if (size->is_string()) {
        const auto text = size->get<std::string>();
        return text.empty() ? std::string("\u2014") : text;
    }
    if (!size->is_number()) return "\u2014";
    const double bytes = size->get<double>();
    if (bytes >= 1'000'000'000) return formatGB(bytes / 1'000'000'000, 1);
    if (bytes >= 1'000'000) return formatMB(bytes / 1'000'000, 0);
    if (bytes > 0) return formatNumber(bytes / 1000, 0) + " KB";
    return "\u2014";
}

std::vector<ContainerImage> parseAppleImages(const std::string& json) {
    std::vector<ContainerImage> images;
    auto list = objectArray(json);
    if (!list) return images;
    for (const auto& object : *list) {
        std::string name = stringAt(object, "name").value_or(stringAt(object, "reference").value_or(""));
        if (object.contains("name") && object["name"].is_string()) name = object["name"].get<std::string>();
        if (name.empty()) continue;
        const std::string tag = stringAt(object, "tag").value_or("");
        std::string id = stringAt(object, "digest").value_or(stringAt(object, "id").value_or(name));
        auto size = object.find("size");
        images.push_back({std::move(id), tag.empty() ? name : name + ":" + tag,
                          containerSizeText(size == object.end() ? nullptr : &*size), "", "apple"});
    }
    return images;
}

std::vector<ContainerInstance> parseAppleContainers(const std::string& json) {
    std::vector<ContainerInstance> containers;
    auto list = objectArray(json);
    if (!list) return containers;
    for (const auto& object : *list) {
        const nlohmann::json* configuration = nullptr;
        if (auto found = object.find("configuration"); found != object.end() && found->is_object()) configuration = &*found;
        std::string id;
        if (configuration) id = stringAt(*configuration, "id").value_or("");
        if (id.empty()) id = stringAt(object, "id").value_or("");
        if (id.empty()) continue;
        const std::string status = stringAt(object, "status").value_or("");
        std::optional<std::string> image;
        if (configuration) {
            if (auto found = configuration->find("image"); found != configuration->end() && found->is_object())
                image = stringAt(*found, "reference");
        }
        if (!image) image = stringAt(object, "image");
        containers.push_back({id, id, image.value_or("\u2014"), status, lowered(status) == "running", "apple"});
    }
    return containers;
}

ContainerScanResult scan(CommandRunner& runner, const LocateTool& locate) {
    static const Log log("developer");
    ContainerScanResult result;
    // Docker first, else Podman (no daemon of its own), reached the same way.
    for (const char* cli : {"docker", "podman"}) {
        const std::string program = locate(cli);
        if (program.empty()) continue;
        if (!result.dockerInstalled) result.cli = cli;
        result.dockerInstalled = true;
        const std::vector<std::string> probe = std::string(cli) == "docker"
                                                   ? std::vector<std::string>{"version", "--format", "{{.Server.Version}}"}
                                                   : std::vector<std::string>{"info", "--format", "{{.Version.Version}}"};
        const ShellResult answer = runner.runToRead(program, probe, kCommandSeconds);
        if (answer.exit != 0 || !hasText(answer.out)) {
            log.info("{} can't reach its engine: {}", cli, firstLine(answer.err));
            continue;
        }
        result.cli = cli;
        result.dockerRunning = true;
        result.images = parseImageLines(runner.runToRead(program, {"images", "--format", kImagesFormat}, kCommandSeconds).out, cli);
        result.containers =
            parseContainerLines(runner.runToRead(program, {"ps", "-a", "--format", kContainersFormat}, kCommandSeconds).out, cli);
        break;
    }
    if (const std::string container = locate("container"); !container.empty()) {
        result.appleAvailable = runner.runToRead(container, {"system", "status"}, kCommandSeconds).exit == 0;
        if (result.appleAvailable) {
            auto images = parseAppleImages(runner.runToRead(container, {"image", "list", "--format", "json"}, kCommandSeconds).out);
            auto containers =
                parseAppleContainers(runner.runToRead(container, {"list", "--all", "--format", "json"}, kCommandSeconds).out);
            result.images.insert(result.images.end(), images.begin(), images.end());
            result.containers.insert(result.containers.end(), containers.begin(), containers.end());
        }
    }
    return result;
}

}  // namespace vantry::ContainerInventory
