#pragma once

#include "developer/GlobalPackages.h"
#include "model/ContainerImage.h"
#include "model/ContainerInstance.h"
#include "platform/CommandRunner.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What the container runtimes hold: Docker-style images and containers
// first (the `docker` CLI, else `podman`, with the same templates), then
// those of the platform's own `container` tool.
struct ContainerScanResult {
    std::vector<ContainerImage> images;
    std::vector<ContainerInstance> containers;
    bool dockerInstalled = false;  // docker or podman is on the search path
    bool dockerRunning = false;    // its engine answered
    bool appleAvailable = false;   // `container` is there and its status answered
    std::string cli;               // "docker" or "podman": the one that answered, else the first present
};

namespace ContainerInventory {

// Probes each runtime and lists what answers (120 s a command, one after
// another). Blocking; never throws. A CLI that cannot reach its engine is
// "not running"; the first line it wrote to its error stream is logged.
ContainerScanResult scan(CommandRunner& runner, const LocateTool& locate);

// `images --format {{.ID}}|{{.Repository}}:{{.Tag}}|{{.Size}}|{{.CreatedSince}}`
// lines (4 columns or more, a first column) as images of `runtime`.
std::vector<ContainerImage> parseImageLines(const std::string& output, const std::string& runtime);
// `ps -a --format {{.ID}}|{{.Names}}|{{.Image}}|{{.Status}}|{{.State}}` lines (5 columns or more).
std::vector<ContainerInstance> parseContainerLines(const std::string& output, const std::string& runtime);
// The `container` tool's JSON lists; anything but an array of objects gives nothing.
std::vector<ContainerImage> parseAppleImages(const std::string& json);
std::vector<ContainerInstance> parseAppleContainers(const std::string& json);

// An image size as shown: a non-empty text as it is; a byte count in decimal
// GB (1 digit), MB (0 digits) or KB; "—" for anything else.
std::string containerSizeText(const nlohmann::json* size);

}  // namespace ContainerInventory

}  // namespace vantry
