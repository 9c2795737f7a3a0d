#pragma once

#include "model/ToastMessage.h"
#include "model/VantryWindow.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantry {

class AIService;
class AskService;
class AuditLog;
class AwakeChildLauncher;
class BrowserInventoryService;
class CleanService;
class CommandRunner;
class DevicesService;
class DocketService;
class FanDaemon;
class FeedbackService;
class MemoryService;
class MotionAnimating;
class NetworkHistoryStore;
class NetworkService;
class NetworkUsageScanner;
class PermissionsService;
class ProcessService;
class QuickToolsService;
class ReverseDNS;
class ServiceCalls;
class SystemServices;
class ToolsService;
class VantryModel;

// What the feature services are built from: the app's shared objects, and
// the services of the other sides they are handed, asked for when needed.
struct FeatureServicesParts {
    VantryModel* model = nullptr;      // required; outlives the services
    ServiceCalls* calls = nullptr;     // required; outlives the services
    FanDaemon* fanDaemon = nullptr;    // required; outlives the services
    MotionAnimating* motion = nullptr; // required; outlives the services
    std::shared_ptr<AuditLog> audit;
    std::shared_ptr<NetworkUsageScanner> netUsageScanner;
    std::shared_ptr<NetworkHistoryStore> networkHistory;
    std::shared_ptr<ReverseDNS> reverseDNS;
    // The tools the services run; the system's runner when left empty.
    std::shared_ptr<CommandRunner> commands;
    // Starts Keep Awake's children; real processes when left empty.
    std::shared_ptr<AwakeChildLauncher> awakeLauncher;
    std::function<void(const std::string&, ToastStyle, std::optional<std::string>)> showToast;
    std::function<CleanService&()> clean;
    std::function<ProcessService&()> processes;
    std::function<MemoryService&()> memory;
    std::function<PermissionsService&()> permissions;
    std::function<SystemServices&()> system;
    std::function<void(VantryWindow)> openWindow;
    std::function<void(const std::string& title, const std::string& body, const std::string& identifier)>
        postNotification;
};

// The remaining feature services, each built on first use and kept: the
// docket, network, Ask, feedback, browsers, the assistant, devices, the
// developer tools and the quick tools. Main thread only.
class FeatureServices final : public QObject {
public:
    explicit FeatureServices(FeatureServicesParts parts);
    ~FeatureServices() override;

    // The attention digest: keeps the model's docket current and runs its verbs.
    DocketService& docket();
    NetworkService& network();
    // The assistant over the model's states; no on-device model here, so no engine.
    AskService& ask();
    // The feedback sheet's service, with the app's crash finder and the build's relay.
    FeedbackService& feedback();
    // The browser inventory and its scanner; nothing scans at launch.
    BrowserInventoryService& browsers();
    AIService& ai();
    // The devices area's service over the machine's probes.
    DevicesService& devices();
    ToolsService& tools();
    // The quick tools: Keep Awake, DNS, addresses, clipboard and the switches.
    QuickToolsService& quickTools();
    // Ends the services others were handed, later ones first, before the
    // shared objects go; feedback and the tools stay to the end.
    void releaseServices();

private:
    FeatureServicesParts parts_;
    VantryModel& model_;
    ServiceCalls& calls_;
    std::unique_ptr<DocketService> docket_;
    std::unique_ptr<NetworkService> network_;
    std::unique_ptr<FeedbackService> feedback_;
    std::unique_ptr<AskService> ask_;
    std::unique_ptr<BrowserInventoryService> browsers_;
    std::unique_ptr<DevicesService> devices_;
    std::unique_ptr<AIService> ai_;
    std::unique_ptr<ToolsService> tools_;
    std::unique_ptr<QuickToolsService> quickTools_;
};

}  // namespace vantry
