#include "app/services/AnnouncingServices.h"

#include "ai/services/AIServicing.h"
#include "app/services/PermissionsServicing.h"
#include "app/services/UpdaterController.h"
#include "apps/services/AppsServicing.h"
#include "ask/services/AskServicing.h"
#include "browsers/services/BrowserInventoryServicing.h"
#include "checkup/services/CheckupServicing.h"
#include "clean/services/CleanServicing.h"
#include "developer/services/ToolsServicing.h"
#include "devices/services/DevicesServicing.h"
#include "disk/services/DiskServicing.h"
#include "docket/services/DocketServicing.h"
#include "feedback/services/FeedbackServicing.h"
#include "helper/services/EnergyServicing.h"
#include "helper/services/FanServicing.h"
#include "helper/services/MaintenanceServicing.h"
#include "model/services/AppServices.h"
#include "monitoring/services/DiagnoseService.h"
#include "monitoring/services/MemoryService.h"
#include "network/services/NetworkServicing.h"
#include "processes/services/ProcessServicing.h"
#include "quicktools/services/QuickToolsServicing.h"
#include "tweaks/services/DialogSettingsServicing.h"
#include "tweaks/services/DockSettingsServicing.h"
#include "tweaks/services/FinderSettingsServicing.h"
#include "tweaks/services/KeyboardSettingsServicing.h"
#include "tweaks/services/ScreenshotPipelineServicing.h"
#include "tweaks/services/SystemTweakServicing.h"

#include <QObject>

namespace vantry {

std::vector<QObject*> announcingServices(const AppServices& s) {
    std::vector<QObject*> objects;
    const auto add = [&objects](auto* service) {
        if (auto* object = dynamic_cast<QObject*>(service)) objects.push_back(object);
    };
    add(s.memory), add(s.processes), add(s.disk), add(s.apps), add(s.network), add(s.ai), add(s.ask);
    add(s.devices), add(s.quickTools), add(s.maintenance), add(s.tools), add(s.fans), add(s.permissions);
    add(s.energy), add(s.systemTweaks), add(s.screenshots), add(s.finderSettings), add(s.dockSettings);
    add(s.keyboardSettings), add(s.dialogSettings), add(s.updates), add(s.diagnose), add(s.browsers);
    add(s.checkup), add(s.clean), add(s.docket), add(s.feedback);
    return objects;
}

}  // namespace vantry
