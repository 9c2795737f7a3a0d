#include "removal/DisposalFunnel.h"

#include "platform/OwnFileChanges.h"

#include "base/PathText.h"
#include "platform/Log.h"
#include "platform/PathStandardization.h"
#include "platform/Trash.h"
#include "privileged/PrivilegedRemoval.h"
#include "privileged/SafeRemoval.h"
#include "removal/CleanPathPolicy.h"
#include "removal/StructurePaths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>

namespace vantry {

namespace {

using Funnel = DisposalFunnel;

const Log& cleaning() {
    static const Log log("cleaning");
    return log;
}

Funnel::Disposal refused(Funnel::Refusal refusal) { return {Funnel::Refused{refusal}, 0, Funnel::ByteBasis::unknown}; }
Funnel::Disposal failed(FileWriteError error) { return {Funnel::Failed{std::move(error)}, 0, Funnel::ByteBasis::unknown}; }
Funnel::Disposal alreadyGone() { return {Funnel::AlreadyGone{}, 0, Funnel::ByteBasis::unknown}; }

void appendOnceIfSet(std::vector<std::string>& list, std::string path) {
    if (!path.empty() && std::find(list.begin(), list.end(), path) == list.end()) list.push_back(std::move(path));
}

// Where a descent starts, or the Disposal that ends the request before
// anything is opened.
struct Descent {
    std::string path;  // the canonical spelling
    std::string root;  // the deepest constant root strictly above it
};

std::variant<Descent, Funnel::Disposal> planDescent(const std::string& path, const Funnel::Context& context) {
    auto canonical = Funnel::canonicalSpelling(path);
    if (!canonical) {
        cleaning().error("refused {}: the spelling is not one the system would produce, so nothing can prove where it points",
                         priv(path));
        return refused(Funnel::Refusal::noConstantRoot);
    }
    // A home under a linked /home is descended as the place table spells it,
    // so the descent meets no link it did not have to.
    const std::string spelled = context.places->spelledFromHome(*canonical);
    if (isSystemOrAccountStructure(spelled, "/", *context.places)) {
        cleaning().error("refused {}: the system or the account structure owns it", priv(path));
        return refused(Funnel::Refusal::protectedStructure);
    }
    auto roots = context.constantRoots;
    for (auto& point : context.places->mountPoints()) appendOnceIfSet(roots, std::move(point));
    auto candidates = Funnel::rootsContaining(spelled, roots);
    if (candidates.empty()) {
        cleaning().error("refused {}: no constant directory contains it, so a descent has nowhere unswappable to start",
                         priv(path));
        return refused(Funnel::Refusal::noConstantRoot);
    }
    std::string root = *std::max_element(candidates.begin(), candidates.end(),
                                         [](const auto& a, const auto& b) { return a.size() < b.size(); });
    return Descent{spelled, std::move(root)};
}

// Whether the component the descent stopped at is, as it stands now, a
// symbolic link: a link that was always there, not one swapped in. Only the
// log line depends on it.
bool isLinkOnTheWay(const Descent& descent, const std::string& component) {
    auto below = SafeRemoval::relativeComponents(descent.root, descent.path);
    if (!below) return false;
    std::string folder = descent.root;
    for (const auto& name : *below) {
        folder += "/" + name;
        if (name != component) continue;
        struct stat info {};
        return ::lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
    }
    return false;
}

// The result of a descent that failed on its way down or at the item.
Funnel::Disposal descentFailure(const SafeRemoval::Failure& failure, const Descent& descent) {
    if (const auto* escaped = std::get_if<SafeRemoval::EscapedRoot>(&failure)) {
        if (isLinkOnTheWay(descent, escaped->component)) {
            cleaning().error("refused {}: a folder below {} on the way to it is a symbolic link, and a removal never "
                             "goes through one",
                             priv(descent.path), pub(descent.root));
            cleaning().debug("link on the way: {}", priv(escaped->component));
        } else {
            cleaning().error(
                "refused {}: a component below {} was replaced between the check and the unlink — the removal was "
                "raced and declined",
                priv(descent.path), pub(descent.root));
            cleaning().debug("raced component: {}", priv(escaped->component));
        }
        return refused(Funnel::Refusal::escapedItsRoot);
    }
    if (const auto* denied = std::get_if<SafeRemoval::Denied>(&failure)) {
        FileWriteError error = FileWriteError::fromErrno(denied->error, descent.path);
        cleaning().error("could not remove {}: errno {} — {}", priv(descent.path), pub(denied->error),
                         pub(error.systemDescription()));
        return failed(std::move(error));
    }
    if (std::holds_alternative<SafeRemoval::NotFound>(failure)) return alreadyGone();
    cleaning().error("refused {}: it is not inside {}", priv(descent.path), pub(descent.root));
    return refused(Funnel::Refusal::noConstantRoot);
}

// The last line by identity: a folder the descent opened, or the item
// itself, that is a protected folder reached through a link or bind mount
// the path does not show. Uses only the descriptors the descent holds.
std::optional<Funnel::Disposal> protectedByIdentity(const Descent& descent, const SafeRemoval::Descent& opened,
                                                    const Funnel::Context& context) {
    const auto* places = context.protectedPlaces.get();
    if (!places || !places->hasIdentities()) return std::nullopt;
    auto below = SafeRemoval::relativeComponents(descent.root, descent.path);
    if (!below) return std::nullopt;
    const auto& folders = opened.folders();
    auto refuse = [&](const ProtectedPlaces::Match& held) {
        cleaning().error("refused {}: the way to it passes {}, which no removal takes", priv(descent.path),
                         pub(held.name));
        return refused(Funnel::Refusal::protectedStructure);
    };
    // folders[i] is the root followed by i components of the path.
    for (std::size_t index = 0; index < folders.size() && index < below->size(); ++index) {
        struct stat info {};
        if (::fstat(folders[index], &info) != 0) continue;
        std::string rest;
        for (std::size_t at = index; at < below->size(); ++at) rest += (rest.empty() ? "" : "/") + (*below)[at];
        if (auto held = places->matchFolderOnTheWay(info.st_dev, info.st_ino, rest)) return refuse(*held);
    }
    struct stat item {};
    if (::fstatat(opened.directory(), opened.name().c_str(), &item, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(item.st_mode)) {
        if (auto held = places->matchItem(item.st_dev, item.st_ino)) return refuse(*held);
    }
    return std::nullopt;
}

// Plans the descent and reaches the item's parent folder the way the
// privileged helper does: from the root down without following a link and
// without leaving the root's file system. A plan that ends the request, or a
// descent that fails, answers instead of `act`.
std::optional<Funnel::Disposal> descend(
    const std::string& path, const Funnel::Context& context,
    const std::function<std::optional<Funnel::Disposal>(const Descent&, const SafeRemoval::Descent&)>& act) {
    auto plan = planDescent(path, context);
    if (auto* ended = std::get_if<Funnel::Disposal>(&plan)) return *ended;
    const auto& descent = std::get<Descent>(plan);
    auto opened = SafeRemoval::descend(descent.path, SafeRemoval::Start{descent.root, {},
                                                                        SafeRemoval::MountRule::stayOnTopFileSystem});
    if (!opened) return descentFailure(opened.error(), descent);
    if (auto held = protectedByIdentity(descent, *opened, context)) return *held;
    return act(descent, *opened);
}

std::optional<Funnel::Disposal> descendAndDelete(const std::string& path, const Funnel::Context& context) {
    return descend(path, context, [](const Descent& descent, const SafeRemoval::Descent& opened)
                                      -> std::optional<Funnel::Disposal> {
        // The app's own removal is no departure for the folder watch.
        OwnFileChanges::note(descent.path);
        auto removed = opened.removeItem();
        if (!removed) return descentFailure(removed.error(), descent);
        return std::nullopt;
    });
}

std::optional<Funnel::Disposal> moveToTrash(const std::string& path, const Funnel::Context& context,
                                            std::optional<Trash::Placement>& placed) {
    return descend(path, context, [&](const Descent& descent, const SafeRemoval::Descent& opened)
                                      -> std::optional<Funnel::Disposal> {
        OwnFileChanges::note(descent.path);
        auto moved = Trash::moveEntry(opened.directory(), opened.name(), descent.path, *context.places);
        if (moved) {
            OwnFileChanges::note(moved->trashFolder + "/files/" + moved->name);
            placed = *moved;
        }
        if (!moved) {
            if (moved.error().kind == FileWriteError::Kind::noSuchFile) return alreadyGone();
            cleaning().error("could not move {} to the Trash: {}", priv(descent.path), pub(moved.error().userMessage()));
            return failed(moved.error());
        }
        struct stat left {};
        if (::fstatat(opened.directory(), opened.name().c_str(), &left, AT_SYMLINK_NOFOLLOW) == 0) {
            return failed(FileWriteError::described(descent.path, "The item is still in place after moving to Trash."));
        }
        return std::nullopt;
    });
}

// A Trash item takes its info file with it once it has gone, so the Trash
// lists no item that is no longer there: only an item lying directly in a
// Trash the place table answers (a folder of the user's named Trash is no
// Trash), and only a regular file.
void removeTrashInfo(const std::string& itemPath, const Funnel::Context& context) {
    const std::string spelled = context.places->spelledFromHome(standardizePath(itemPath, {}));
    if (!context.places->isTrashItemsFolder(deletingLastPathComponent(spelled))) return;
    auto info = Trash::infoFileOf(spelled);
    if (!info) return;
    struct stat facts {};
    if (::lstat(info->c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) return;
    Funnel::Request request;
    request.path = *info;
    request.lane = CleanDisposal::permanent;
    request.provenance = Funnel::Provenance::handNavigated;
    auto disposal = Funnel::dispose(request, context);
    if (!disposal.removed() && !std::holds_alternative<Funnel::AlreadyGone>(disposal.outcome)) {
        cleaning().notice("a Trash item's info file stayed: {}", priv(request.path));
    }
}

}  // namespace

std::string_view DisposalFunnel::name(Refusal refusal) {
    switch (refusal) {
        case Refusal::laneNeverDeletes: return "laneNeverDeletes";
        case Refusal::protectedStructure: return "protectedStructure";
        case Refusal::identityChanged: return "identityChanged";
        case Refusal::noConstantRoot: return "noConstantRoot";
        case Refusal::escapedItsRoot: return "escapedItsRoot";
    }
    return {};
}

std::vector<std::string> DisposalFunnel::constantRoots(const Places& places) {
    const std::string& systemRoot = places.systemRoot();
    std::vector<std::string> roots;
    using Target = PrivilegedRemoval::Target;
    for (Target target : {Target::appBundle, Target::supportFile, Target::systemCache, Target::systemLogs,
                          Target::gpuShaderCaches, Target::rosettaCaches, Target::trashItem}) {
        for (auto root : PrivilegedRemoval::roots(target)) appendOnceIfSet(roots, systemRoot + std::string(root));
    }
    for (const char* root : {"/Users", "/Volumes", "/opt", "/usr/local"}) appendOnceIfSet(roots, systemRoot + root);

    appendOnceIfSet(roots, places.homeParent());
    for (Place place : {Place::systemCaches, Place::systemLogs, Place::systemLogFiles, Place::systemLaunchAgents,
                        Place::systemLaunchDaemons}) {
        for (auto& path : places.counterparts(place)) appendOnceIfSet(roots, std::move(path));
    }
    for (auto& folder : places.temporaryFolders()) appendOnceIfSet(roots, std::move(folder));
    return roots;
}

DisposalFunnel::Context DisposalFunnel::Context::forPlaces(const Places& places) {
    return Context{&places, DisposalFunnel::constantRoots(places), ProtectedPlaces::build(places)};
}

const DisposalFunnel::Context& DisposalFunnel::processContext() {
    static const Context context = Context::forPlaces(Places::current());
    return context;
}

std::optional<std::string> DisposalFunnel::canonicalSpelling(std::string_view path) {
    if (!path.starts_with('/') || path.find('\0') != std::string_view::npos) return std::nullopt;
    std::string standard = standardizePath(path, {});
    if (standard == path || "/private" + standard == path) return standard;
    return std::nullopt;
}

std::vector<std::string> DisposalFunnel::rootsContaining(std::string_view path, const std::vector<std::string>& roots) {
    std::vector<std::string> result;
    for (const auto& root : roots) {
        if (root.empty()) continue;
        std::string prefix = root == "/" ? root : root + "/";
        if (path.size() > prefix.size() && path.starts_with(prefix)) result.push_back(root);
    }
    return result;
}

std::pair<std::int64_t, DisposalFunnel::ByteBasis> DisposalFunnel::measure(const Request& request) {
    auto estimate = [&]() -> std::pair<std::int64_t, ByteBasis> {
        if (request.estimatedBytes) return {*request.estimatedBytes, ByteBasis::estimated};
        return {0, ByteBasis::unknown};
    };
    struct stat info {};
    if (::lstat(request.path.c_str(), &info) != 0) return estimate();
    if (S_ISDIR(info.st_mode)) return estimate();
    return {static_cast<std::int64_t>(info.st_blocks) * 512, ByteBasis::measured};
}

DisposalFunnel::Disposal DisposalFunnel::dispose(const Request& request) { return dispose(request, processContext()); }

std::optional<ProtectedPlaces::Match> DisposalFunnel::alwaysProtected(std::string_view path, const Context& context) {
    if (!context.protectedPlaces || !path.starts_with('/')) return std::nullopt;
    return context.protectedPlaces->match(context.places->spelledFromHome(standardizePath(path, {})));
}

std::optional<DisposalFunnel::Refusal> DisposalFunnel::refusalFor(std::string_view path, const Context& context) {
    if (auto refusal = screen(std::string(path), context)) return refusal->refusal;
    return std::nullopt;
}

std::optional<DisposalFunnel::Screened> DisposalFunnel::screen(const std::string& path, const Context& context) {
    if (isSystemOrAccountStructure(path, "/", *context.places)) {
        return Screened{Refusal::protectedStructure, "the system or the account structure owns it"};
    }
    if (auto verdict = CleanPathPolicy::evaluate(path, *context.places); !verdict.allowed) {
        std::string why = "path policy — " + std::string(rawValue(verdict.refusal));
        switch (verdict.refusal) {
            case CleanPathRefusal::notAbsolute:
            case CleanPathRefusal::containsParentTraversal:
            case CleanPathRefusal::containsControlCharacters: return Screened{Refusal::noConstantRoot, std::move(why)};
            default: return Screened{Refusal::protectedStructure, std::move(why)};
        }
    }
    if (auto held = alwaysProtected(path, context)) {
        return Screened{Refusal::protectedStructure,
                        (held->below ? "it lies inside " : "it is ") + held->name + ", which no removal takes"};
    }
    return std::nullopt;
}

DisposalFunnel::Disposal DisposalFunnel::dispose(const Request& request, const Context& context) {
    auto disposal = disposeItem(request, context);
    if (disposal.removed() || std::holds_alternative<AlreadyGone>(disposal.outcome)) {
        removeTrashInfo(request.path, context);
    }
    return disposal;
}

DisposalFunnel::Disposal DisposalFunnel::disposeItem(const Request& request, const Context& context) {
    const std::string& path = request.path;
    if (request.lane == CleanDisposal::reportOnly) {
        cleaning().error("refused {}: lane {} never deletes", priv(path), pub(rawValue(request.lane)));
        return refused(Refusal::laneNeverDeletes);
    }
    if (auto screened = screen(path, context)) {
        cleaning().error("refused {}: {}", priv(path), pub(screened->reason));
        return refused(screened->refusal);
    }
    auto current = FileIdentity::read(path);
    if (!current) return alreadyGone();
    if (request.expectedIdentity && !current->matches(*request.expectedIdentity)) {
        cleaning().error("refused {}: the path no longer holds the object that was reviewed", priv(path));
        return refused(Refusal::identityChanged);
    }
    auto [bytes, basis] = measure(request);
    std::optional<Trash::Placement> placed;
    auto ended = request.lane == CleanDisposal::permanent ? descendAndDelete(path, context)
                                                          : moveToTrash(path, context, placed);
    if (ended) return *ended;
    return readBack(path, placed, bytes, basis);
}

// How the item left, as the disk shows it now: gone from its path, and a
// trashed one at its place in the Trash with its info file.
DisposalFunnel::Disposal DisposalFunnel::readBack(const std::string& path, const std::optional<Trash::Placement>& placed,
                                                  std::int64_t bytes, ByteBasis basis) {
    struct stat facts {};
    if (::lstat(path.c_str(), &facts) == 0)
        return failed(FileWriteError::described(path, "The item is still in place after its removal."));
    if (!placed) return {Removed{bytes, Departure::goneForGood, std::nullopt}, bytes, basis};
    TrashEntry entry{placed->trashFolder + "/files/" + placed->name, {}};
    if (::lstat(entry.item.c_str(), &facts) != 0) {
        cleaning().error("{} left its place but is not in the Trash at {}", priv(path), priv(entry.item));
        return failed(FileWriteError::described(path, "The item is not in the Trash after moving there."));
    }
    if (auto info = Trash::infoFileOf(entry.item); info && ::lstat(info->c_str(), &facts) == 0) entry.info = *info;
    return {Removed{bytes, Departure::inTrash, std::move(entry)}, bytes, basis};
}

}  // namespace vantry
