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
            return okErrorReply(seq, ok, error);
        }
        case DaemonOperation::resetAllToAuto: {
            std::lock_guard guard(engine_.lock);
            if (!engine_.core) return okErrorReply(seq, false, kNoFans);
            auto [ok, error] = engine_.core->resetAllToAuto();
            return okErrorReply(seq, ok, error);
        }
        case DaemonOperation::ping:
            return textReply(seq, std::string(DaemonIdentity::kHelperVersion));
        case DaemonOperation::runMaintenance:
            return dataReply(seq, arrayOf(runMaintenance(context_.tools, args.taskIDs)));
        case DaemonOperation::terminateForUpdate:
            engine_.handBackAll();
            if (context_.scheduleExit) context_.scheduleExit();
            return boolReply(seq, true);
        case DaemonOperation::removeAppBundles:
            return dataReply(seq, removePaths(args.paths, PR::Target::appBundle, args.permanent, peerUid_));
        case DaemonOperation::removeSupportPaths:
            return dataReply(seq, removePaths(args.paths, PR::Target::supportFile, args.permanent, peerUid_));
        case DaemonOperation::measurePrivilegedPaths:
            return dataReply(seq, measurePaths(args.paths, peerUid_));
        case DaemonOperation::deleteLocalSnapshots: {
            static const Log log("daemon");
            log.notice("snapshot deletion requested — refused; not implemented");
            return countMessageReply(seq, 0, "Vantry doesn't remove local snapshots.");
        }
        case DaemonOperation::removeSystemCachePaths:
            return dataReply(seq, removePaths(args.paths, PR::Target::systemCache, true, peerUid_));
        case DaemonOperation::removeSystemLogPaths:
            return dataReply(seq, removePaths(args.paths, PR::Target::systemLogs, true, peerUid_));
        case DaemonOperation::removeGPUShaderCachePaths:
            return dataReply(seq, removePaths(args.paths, PR::Target::gpuShaderCaches, true, peerUid_));
        case DaemonOperation::removeRosettaCachePaths:
            return dataReply(seq, removePaths(args.paths, PR::Target::rosettaCaches, true, peerUid_));
        case DaemonOperation::removeTrashItems:
            return dataReply(seq, removePaths(args.paths, PR::Target::trashItem, true, peerUid_));
        case DaemonOperation::systemNetworkConnections:
            return textReply(seq, systemNetworkConnections(context_.tools));
        case DaemonOperation::checkupReadings:
            return recordReply(seq, nlohmann::json(collectCheckupReadings(
                                          context_.tools, SystemRoot::root().empty() ? "/" : SystemRoot::root())));
    }
    return textReply(seq, "");
}

}  // namespace vantry::daemon
