#include "clean/TrashCan.h"

#include "clean/CleanFileAttributes.h"
#include "disk/DisposalFunnel.h"
#include "disk/ScanBeacon.h"
#include "files/DirectorySizer.h"
#include "files/PathText.h"
#include "platform/Log.h"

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

// The folder of info files when `folder` is a freedesktop Trash's item
// folder (or the Trash itself, whose items are then in files/).
struct Layout {
    std::string items;
    std::optional<std::string> info;
};

bool isTrashName(const std::string& name, const std::string& parentName) {
    return name == "Trash" || name.starts_with(".Trash-") || parentName == ".Trash";
}

Layout layoutOf(const std::string& folder) {
    const std::string name = lastPathComponent(folder);
    const std::string parent = deletingLastPathComponent(folder);
    if (name == "files" && isTrashName(lastPathComponent(parent), lastPathComponent(deletingLastPathComponent(parent))) &&
        isExistingDirectory(parent + "/info")) {
        return {folder, parent + "/info"};
    }
    if (isTrashName(name, lastPathComponent(parent)) && isExistingDirectory(folder + "/files") &&
        isExistingDirectory(folder + "/info")) {
        return {folder + "/files", folder + "/info"};
    }
    return {folder, std::nullopt};
}

void removeInfo(const std::string& infoFolder, const std::string& name) {
    DisposalFunnel::Request request;
    request.path = infoFolder + "/" + name + ".trashinfo";
    request.lane = CleanDisposal::permanent;
    request.provenance = DisposalFunnel::Provenance::handNavigated;
    auto disposal = DisposalFunnel::dispose(request);
    if (!disposal.removed() && !std::holds_alternative<DisposalFunnel::AlreadyGone>(disposal.outcome)) {
        cleaningLog().notice("a Trash item's info file stayed: {}", priv(request.path));
    }
}

}  // namespace

const TrashCan::Result& TrashCan::Result::unreadable() {
    static const Result result{0, {}, {}, true};
    return result;
}

TrashCan::Result TrashCan::empty(const std::string& folder, const ScanScope& scope) {
    const Layout layout = layoutOf(folder);
    std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir(layout.items.c_str()), ::closedir);
    if (!directory) {
        if (errno == ENOENT) return {};
        cleaningLog().error("the Trash could not be listed: {} — Full Disk Access is what this needs",
                            std::strerror(errno));
        return Result::unreadable();
    }
    std::vector<std::string> names;
    while (dirent* entry = ::readdir(directory.get())) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(std::move(name));
    }
    directory.reset();

    Result result;
    for (const auto& name : names) {
        const std::string path = joinPath(layout.items, name);
        auto reach = DirectorySizer::reach(path, scope, ScanBeacon::currentHand());
        const std::int64_t bytes = reach ? reach->bytes : 0;
        DisposalFunnel::Request request;
        request.path = path;
        request.lane = CleanDisposal::permanent;
        request.estimatedBytes = bytes;
        request.provenance = DisposalFunnel::Provenance::handNavigated;
        auto disposal = DisposalFunnel::dispose(request);
        bool gone = false;
        std::visit(
            [&](const auto& outcome) {
                using Outcome = std::decay_t<decltype(outcome)>;
                if constexpr (std::is_same_v<Outcome, DisposalFunnel::Removed>) {
                    result.freedBytes += bytes;
                    gone = true;
                } else if constexpr (std::is_same_v<Outcome, DisposalFunnel::Refused>) {
                    result.failed.push_back(path);
                } else if constexpr (std::is_same_v<Outcome, DisposalFunnel::Failed>) {
                    if (outcome.error.isNoWritePermission()) {
                        result.needsAdministrator.push_back({path, bytes});
                    } else {
                        result.failed.push_back(path);
                    }
                } else {
                    gone = true;
                }
            },
            disposal.outcome);
        if (gone && layout.info) removeInfo(*layout.info, name);
    }
    return result;
}

}  // namespace vantry
