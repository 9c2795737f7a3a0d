#include "removal/TrashCan.h"

#include "base/PathText.h"
#include "files/DirectorySizer.h"
#include "files/ScanBeacon.h"
#include "platform/Log.h"
#include "removal/CleanFileAttributes.h"
#include "removal/DisposalFunnel.h"

#include <dirent.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace vantry {

namespace {

const Log& cleaningLog() {
    static const Log log("cleaning");
    return log;
}

bool isTrashName(const std::string& name, const std::string& parentName) {
    return name == "Trash" || name.starts_with(".Trash-") || parentName == ".Trash";
}

// The folder holding the items: a freedesktop Trash keeps them in files/.
// (Each item's info file goes with it through the funnel.)
std::string itemsFolderOf(const std::string& folder) {
    if (isTrashName(lastPathComponent(folder), lastPathComponent(deletingLastPathComponent(folder))) &&
        isExistingDirectory(folder + "/files") && isExistingDirectory(folder + "/info")) {
        return folder + "/files";
    }
    return folder;
}

}  // namespace

const TrashCan::Result& TrashCan::Result::unreadable() {
    static const Result result{0, {}, {}, true};
    return result;
}

TrashCan::Result TrashCan::empty(const std::string& folder, const ScanScope& scope) {
    return empty(folder, scope, DisposalFunnel::processContext());
}

TrashCan::Result TrashCan::empty(const std::string& folder, const ScanScope& scope,
                                 const DisposalFunnel::Context& funnel) {
    const std::string items = itemsFolderOf(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(items.c_str()), ::closedir);
    if (!directory) {
        const int error = errno;
        if (error == ENOENT) return {};
        Result result = Result::unreadable();
        result.readFailure = ReadFailure::at(items, error);
        cleaningLog().error("the Trash could not be listed: {}", result.readFailure->sentence("The Trash"));
        return result;
    }
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(directory.get())) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    directory.reset();

    Result result;
    for (const auto& name : names) {
        const std::string path = joinPath(items, name);
        auto reach = DirectorySizer::reach(path, scope, ScanBeacon::currentHand());
        const std::int64_t bytes = reach ? reach->bytes : 0;
        DisposalFunnel::Request request;
        request.path = path;
        request.lane = CleanDisposal::permanent;
        request.estimatedBytes = bytes;
        request.provenance = DisposalFunnel::Provenance::handNavigated;
        auto disposal = DisposalFunnel::dispose(request, funnel);
        std::visit(
            [&](const auto& outcome) {
                using Outcome = std::decay_t<decltype(outcome)>;
                if constexpr (std::is_same_v<Outcome, DisposalFunnel::Removed>) {
                    result.freedBytes += bytes;
                } else if constexpr (std::is_same_v<Outcome, DisposalFunnel::Refused>) {
                    result.failed.push_back(path);
                } else if constexpr (std::is_same_v<Outcome, DisposalFunnel::Failed>) {
                    if (outcome.error.isNoWritePermission()) {
                        result.needsAdministrator.push_back({path, bytes});
                    } else {
                        result.failed.push_back(path);
                    }
                }
            },
            disposal.outcome);
    }
    return result;
}

}  // namespace vantry
