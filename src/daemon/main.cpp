// com.vantry.bellows: the root helper of Vantry. Started by its systemd socket
// unit on the first connection; with arguments, the test mode of the harness.
#include "daemon/DaemonConfig.h"
#include "daemon/DaemonServer.h"
#include "daemon/DaemonSocket.h"
#include "daemon/FanEngine.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using namespace vantry;
using namespace vantry::daemon;

[[noreturn]] void exitNow(int status) {
    std::fflush(stderr);
    ::_exit(status);
}

// Deep removal trees cost one descriptor per level.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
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

}  // namespace

int main(int argc, char** argv) {
    Log log("daemon");
    auto config = parseDaemonArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!config) {
        log.error("bad arguments: {}", pub(config.error()));
        return 2;
    }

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
    raiseDescriptorLimit();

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
    DaemonServer server(engine, std::move(context), config->allowedClients);
    server.run(*listening);
}
