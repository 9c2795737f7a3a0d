#include "daemon/RequestHandler.h"

#include "daemon/CheckupReadingsCollector.h"

#include "daemon/MaintenanceTasks.h"
#include "daemon/RemovalOperations.h"
#include "platform/Log.h"
#include "platform/SystemRoot.h"
#include "privileged/DaemonIdentity.h"
#include "privileged/DaemonReply.h"

namespace vantry::daemon {

namespace {

constexpr const char* kNoFans = "SMC unavailable";

nlohmann::json arrayOf(const auto& records) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& record : records) array.push_back(record);
    return array;
}

}  // namespace

nlohmann::json RequestHandler::handle(const DaemonRequest& request) {
    namespace PR = PrivilegedRemoval;
    const auto seq = request.seq;
    const auto& args = request.arguments;
    switch (request.operation) {
        case DaemonOperation::capabilities: {
            std::lock_guard guard(engine_.lock);
            if (!engine_.core) return dataReply(seq, nlohmann::json::array());
            return dataReply(seq, arrayOf(engine_.core->capabilities()));
        }
        case DaemonOperation::setFan: {
            std::lock_guard guard(engine_.lock);
            if (!engine_.core) return okErrorReply(seq, false, kNoFans);
            auto [ok, error] = engine_.core->setFan(args.index, args.manual, args.targetRPM);
            const std::string what = args.manual ? "forced towards " + std::to_string(args.targetRPM) + " rpm"
                                                 : "handed back to automatic";
            const auto fan = engine_.core->fanPath(args.index).value_or("fan " + std::to_string(args.index));
            logAct(actor(request.operation), fan,
                   what + (ok ? "" : ": " + error.value_or("failed")));
            if (ok && args.manual) holdsForcedFans_ = true;
            return okErrorReply(seq, ok, error);
        }
        case DaemonOperation::resetAllToAuto: {
            std::lock_guard guard(engine_.lock);
            if (!engine_.core) return okErrorReply(seq, false, kNoFans);
            auto [ok, error] = engine_.core->resetAllToAuto();
            logAct(actor(request.operation), "every fan the helper forced", "handed back to automatic");
            holdsForcedFans_ = false;
            return okErrorReply(seq, ok, error);
        }
        case DaemonOperation::ping:
            return textReply(seq, std::string(DaemonIdentity::kHelperVersion));
        case DaemonOperation::runMaintenance: {
            auto results = runMaintenance(context_.tools, args.taskIDs);
            for (const auto& result : results) {
                if (result.exit == -1 && result.output == "Unknown maintenance task") continue;
                logAct(actor(request.operation), "maintenance task " + result.id,
                       result.ok ? "ran" : "failed with exit " + std::to_string(result.exit));
            }
            return dataReply(seq, arrayOf(results));
        }
        case DaemonOperation::terminateForUpdate:
            logAct(actor(request.operation), std::string(DaemonIdentity::kServiceName), "ending for an update");
            engine_.handBackAll();
            if (context_.scheduleExit) context_.scheduleExit();
            return boolReply(seq, true);
        case DaemonOperation::removeAppBundles:
            return dataReply(seq,
                             removePaths(args.paths, PR::Target::appBundle, args.permanent, actor(request.operation)));
        case DaemonOperation::removeSupportPaths:
            return dataReply(seq,
                             removePaths(args.paths, PR::Target::supportFile, args.permanent, actor(request.operation)));
        case DaemonOperation::measurePrivilegedPaths:
            return dataReply(seq, measurePaths(args.paths, actor(request.operation)));
        case DaemonOperation::deleteLocalSnapshots: {
            static const Log log("daemon");
            log.notice("snapshot deletion requested — refused; not implemented");
            return countMessageReply(seq, 0, "Vantry doesn't remove local snapshots.");
        }
        case DaemonOperation::removeSystemCachePaths:
            return dataReply(seq, removePaths(args.paths, PR::Target::systemCache, true, actor(request.operation)));
        case DaemonOperation::removeSystemLogPaths:
            return dataReply(seq, removePaths(args.paths, PR::Target::systemLogs, true, actor(request.operation)));
        case DaemonOperation::removeGPUShaderCachePaths:
            return dataReply(seq, removePaths(args.paths, PR::Target::gpuShaderCaches, true, actor(request.operation)));
        case DaemonOperation::removeRosettaCachePaths:
            return dataReply(seq, removePaths(args.paths, PR::Target::rosettaCaches, true, actor(request.operation)));
        case DaemonOperation::removeTrashItems:
            return dataReply(seq, removePaths(args.paths, PR::Target::trashItem, true, actor(request.operation)));
        case DaemonOperation::systemNetworkConnections:
            logAct(actor(request.operation), "/proc", "listed every user's TCP connections");
            return textReply(seq, systemNetworkConnections(context_.tools));
        case DaemonOperation::checkupReadings:
            logAct(actor(request.operation), "/dev", "read the firewall, drive health and volume readings");
            return recordReply(seq, nlohmann::json(collectCheckupReadings(
                                          context_.tools, SystemRoot::root().empty() ? "/" : SystemRoot::root())));
    }
    return textReply(seq, "");
}

}  // namespace vantry::daemon
