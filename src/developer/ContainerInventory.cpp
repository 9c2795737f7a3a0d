#include "developer/ContainerInventory.h"

#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/Log.h"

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
    return result;
}

}  // namespace vantry::ContainerInventory
