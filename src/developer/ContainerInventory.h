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

// What the container runtime holds: images and containers of the `docker`
// CLI, else `podman`, read with the same templates.
struct ContainerScanResult {
    std::vector<ContainerImage> images;
    std::vector<ContainerInstance> containers;
    bool dockerInstalled = false;  // docker or podman is on the search path
    bool dockerRunning = false;    // its engine answered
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

}  // namespace ContainerInventory

}  // namespace vantry
