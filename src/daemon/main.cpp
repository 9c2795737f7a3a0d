// com.vantry.bellows: the root helper of Vantry. Started by its systemd socket
// unit on the first connection; with arguments, the test mode of the harness.
#include "daemon/DaemonConfig.h"
#include "daemon/DaemonServer.h"
#include "daemon/DaemonSocket.h"
#include "daemon/FanEngine.h"
#include "daemon/MaintenanceTasks.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"

#include <grp.h>
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using namespace vantry;
using namespace vantry::daemon;

[[noreturn]] void exitNow(int status) {
    std::fflush(stderr);
    ::_exit(status);
}

// A stop request hands every fan back before the process ends.
void watchForStop(FanEngine& engine, sigset_t signals) {
    std::thread([&engine, signals] {
        int received = 0;
        while (::sigwait(&signals, &received) != 0) {
        }
        Log("daemon").notice("stopping on signal {}: handing forced fans back", pub(received));
        engine.handBackAll();
        exitNow(0);
    }).detach();
}

// The maintenance entry: the task ids' results as one JSON array on the
// standard output; 0 when every task ran and exited 0, 1 otherwise.
int runMaintenanceEntry(const DaemonConfig& config) {
    if (config.systemRoot != "/") SystemRoot::setForTesting(config.systemRoot);
    auto results = runMaintenance(config.tools, *config.maintenanceTaskIDs);
    const std::string text = nlohmann::json(results).dump();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    return std::all_of(results.begin(), results.end(), [](const MaintenanceResult& result) { return result.ok; }) ? 0
                                                                                                                : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Log log("daemon");
    const bool startedByPrompt = std::getenv("PKEXEC_UID") != nullptr;
    auto config = parseDaemonArguments(std::vector<std::string>(argv + 1, argv + argc), startedByPrompt);
    if (!config) {
        log.error("bad arguments: {}", pub(config.error()));
        return 2;
    }
    if (config->maintenanceTaskIDs) return runMaintenanceEntry(*config);

    FanEngine engine;
    engine.core = SMCFanCore::open(config->hwmonRoot, config->fanRecordPath);
    // No connection can own a fan yet: whatever a previous run forced goes back.
    engine.handBackAll();
    if (config->handBackFansOnly) return 0;

    ServiceContext context;
    context.tools = config->tools;
    context.scheduleExit = [] {
        std::thread([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            exitNow(0);
        }).detach();
    };
    if (config->systemRoot != "/") SystemRoot::setForTesting(config->systemRoot);
    // Large buffers come from and go back to the system whole, so memory a
    // burst of large frames took is given back when they are done.
    ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 128 * 1024);

    ::signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    watchForStop(engine, stopSignals);

    auto listening = config->socketPath ? listenAt(*config->socketPath) : socketFromSystemd();
    if (!listening) {
        log.error("cannot listen: {}", pub(listening.error()));
        return 1;
    }
    gid_t administrators = static_cast<gid_t>(-1);  // none: only root
    if (const group* found = ::getgrnam(config->administratorsGroup.c_str())) administrators = found->gr_gid;
    if (!config->authorizeWithPolkit) log.notice("test mode: requests are not put to polkit");
    DaemonServer server(engine, std::move(context), config->allowedClients, config->limits,
                        RequestGate(config->authorizeWithPolkit ? RequestGate::Authority::polkit
                                                                : RequestGate::Authority::none,
                                    administrators));
    server.run(*listening);
}
