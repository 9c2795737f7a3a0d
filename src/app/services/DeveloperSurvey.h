#pragma once

#include "developer/GlobalPackages.h"
#include "disk/services/DiskService.h"

#include <string>
#include <vector>

namespace vantry {

class CommandRunner;
class Places;

// What the Developer page's inventory reads in one pass: the toolchain
// folders, the runtimes and their versions, the global packages, the
// largest node_modules and the developer shares of the used space. The
// tools are run only to read (CommandRunner::runToRead), so the home is as
// it was after. Blocking: the background lane's work.
DiskServiceParts::DeveloperSurvey surveyDeveloperTools(CommandRunner& commands, const LocateTool& locate,
                                                       const Places& places, const std::vector<std::string>& watched,
                                                       const std::vector<DiskCategory>& categories, VolumeUsageGB usage);

}  // namespace vantry
