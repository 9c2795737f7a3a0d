#include "app/services/DeveloperSurvey.h"

#include "apps/RuntimeInventory.h"
#include "developer/DevToolsInventory.h"
#include "developer/DeveloperStorage.h"
#include "platform/CommandRunner.h"
#include "platform/Places.h"

namespace vantry {

DiskServiceParts::DeveloperSurvey surveyDeveloperTools(CommandRunner& commands, const LocateTool& locate,
                                                       const Places& places, const std::vector<std::string>& watched,
                                                       const std::vector<DiskCategory>& categories, VolumeUsageGB usage) {
    DiskServiceParts::DeveloperSurvey survey;
    survey.tools = scanDevTools(places.home(), places.systemRoot(), places.homebrewPrefixes(), directorySizeGB());
    survey.runtimes = AppsScanner::detectRuntimes(commands);
    survey.globalPackages = GlobalPackages::list(commands, locate);
    survey.graveyard = findNodeModules(commands, nodeModulesRoots(places.home(), watched), 30, directorySizeGB());
    survey.segments =
        devStorageSegments(survey.tools, survey.graveyard, categories, usage.used, places, directorySizeGB());
    return survey;
}

}  // namespace vantry
