#include "removal/DisposalFunnel.h"

#include "platform/OwnFileChanges.h"

#include "platform/Log.h"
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

using Verdict = RemovalTarget::Verdict;

// What is always protected, of a spelt target: the protected folder the
// place table's spelling is or lies in.
RemovalTarget::Judgement protectionOf(const RemovalTarget& target, const Funnel::Context& context) {
    if (!context.protectedPlaces || !target.given.starts_with('/')) return {};
    auto held = context.protectedPlaces->match(target.spelled);
    if (!held) return {};
    std::string reason = (held->below ? "it lies inside " : "it is ") + held->name + ", which no removal takes";
    return {Verdict::protectedStructure, std::move(reason), held->name, held->below};
}

void appendOnceIfSet(std::vector<std::string>& list, std::string path) {
    if (!path.empty() && std::find(list.begin(), list.end(), path) == list.end()) list.push_back(std::move(path));
}

// Where a descent starts, or the Disposal that ends the request before
// anything is opened.
struct Descent {
    std::string path;  // the canonical spelling
    std::string root;  // the deepest constant root strictly above it
};

std::variant<Descent, Funnel::Disposal> planDescent(const RemovalTarget& target, const Funnel::Context& context) {
    const std::string& path = target.given;
    if (!target.canonical) {
        cleaning().error("refused {}: the spelling is not one the system would produce, so nothing can prove where it points",
                         priv(path));
        return refused(Funnel::Refusal::noConstantRoot);
    }
    // A home under a linked /home is descended as the place table spells it,
    // so the descent meets no link it did not have to.
    if (target.spelledStructure.refuses()) {
        cleaning().error("refused {}: {}", priv(path), pub(target.spelledStructure.reason));
        return refused(Funnel::Refusal::protectedStructure);
    }
    auto roots = context.constantRoots;
    if (target.mountPoints) {
        for (const auto& point : *target.mountPoints) appendOnceIfSet(roots, point);
    }
    auto candidates = Funnel::rootsContaining(target.spelled, roots);
    if (candidates.empty()) {
        cleaning().error("refused {}: no constant directory contains it, so a descent has nowhere unswappable to start",
                         priv(path));
        return refused(Funnel::Refusal::noConstantRoot);
    }
    std::string root = *std::max_element(candidates.begin(), candidates.end(),
                                         [](const auto& a, const auto& b) { return a.size() < b.size(); });
    return Descent{target.spelled, std::move(root)};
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
    if (std::holds_alternative<SafeRemoval::Replaced>(failure)) {
        cleaning().error("refused {}: the path no longer holds the object that was reviewed", priv(descent.path));
        return refused(Funnel::Refusal::identityChanged);
    }
    // A protected folder reached through a link or bind mount the path does not show.
    if (const auto* held = std::get_if<SafeRemoval::Protected>(&failure)) {
        cleaning().error("refused {}: the way to it passes {}, which no removal takes", priv(descent.path),
                         pub(held->name));
        return refused(Funnel::Refusal::protectedStructure);
    }
    cleaning().error("refused {}: it is not inside {}", priv(descent.path), pub(descent.root));
    return refused(Funnel::Refusal::noConstantRoot);
}

// Plans the descent and reaches the item's parent folder the way the
// privileged helper does: from the root down without following a link and
// without leaving the root's file system. A plan that ends the request, or a
// descent that fails, answers instead of `act`.
std::optional<Funnel::Disposal> descend(
    const RemovalTarget& target, const Funnel::Context& context,
    const std::function<std::optional<Funnel::Disposal>(const Descent&, const SafeRemoval::Descent&)>& act) {
    auto plan = planDescent(target, context);
    if (auto* ended = std::get_if<Funnel::Disposal>(&plan)) return *ended;
    const auto& descent = std::get<Descent>(plan);
    auto opened = SafeRemoval::descend(target, SafeRemoval::Start{descent.root, {},
                                                                  SafeRemoval::MountRule::stayOnTopFileSystem});
    if (!opened) return descentFailure(opened.error(), descent);
    return act(descent, *opened);
}

std::optional<Funnel::Disposal> descendAndDelete(const RemovalTarget& target, const Funnel::Context& context) {
    return descend(target, context, [](const Descent& descent, const SafeRemoval::Descent& opened)
                                      -> std::optional<Funnel::Disposal> {
        // The app's own removal is no departure for the folder watch.
        OwnFileChanges::note(descent.path);
        auto removed = opened.removeItem();
        if (!removed) return descentFailure(removed.error(), descent);
        return std::nullopt;
    });
}

std::optional<Funnel::Disposal> moveToTrash(const RemovalTarget& target, const Funnel::Context& context,
                                            std::optional<Trash::Placement>& placed) {
    return descend(target, context, [&](const Descent& descent, const SafeRemoval::Descent& opened)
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
void removeTrashInfo(const RemovalTarget& item, const Funnel::Context& context) {
    if (!item.inTrashItems) return;
    auto info = Trash::infoFileOf(item.spelled);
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
    return RemovalTarget::spell(path, nullptr).canonical;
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

std::pair<std::int64_t, DisposalFunnel::ByteBasis> DisposalFunnel::measure(const Request& request,
                                                                           const RemovalTarget& target) {
    if (target.exists() && !target.isDirectory()) return {target.allocatedBytes, ByteBasis::measured};
    if (request.estimatedBytes) return {*request.estimatedBytes, ByteBasis::estimated};
    return {0, ByteBasis::unknown};
}

DisposalFunnel::Disposal DisposalFunnel::dispose(const Request& request) { return dispose(request, processContext()); }

RemovalTarget DisposalFunnel::target(std::string_view path, const Context& context) {
    RemovalTarget made = RemovalTarget::resolve(path, context.places);
    judge(made, context);
    if (context.protectedPlaces) made.protectedIdentities = context.protectedPlaces->identities();
    return made;
}

void DisposalFunnel::judge(RemovalTarget& target, const Context& context) {
    const Places& places = *context.places;
    auto structureOf = [&](const std::string& spelling, const std::optional<BaseHolding>& base) {
        if (!isStructureOfStandardPath(spelling, places, base)) return RemovalTarget::Judgement{};
        return RemovalTarget::Judgement{Verdict::protectedStructure, "the system or the account structure owns it", {},
                                        false};
    };
    // The base the door found is the place table's spelling's; a standard
    // spelling that differs (a home reached through a link) is judged by its own.
    if (target.spelled == target.standard) {
        target.structure = structureOf(target.standard, target.base);
    } else {
        target.structure = structureOf(target.standard, baseHolding(places, target.standard));
    }
    target.spelledStructure = target.canonical && target.spelled != target.standard
                                  ? structureOf(target.spelled, target.base)
                                  : target.structure;
    target.policy = {};
    if (auto verdict = CleanPathPolicy::evaluate(target.given, places); !verdict.allowed) {
        std::string why = "path policy — " + std::string(rawValue(verdict.refusal));
        switch (verdict.refusal) {
            case CleanPathRefusal::notAbsolute:
            case CleanPathRefusal::containsParentTraversal:
            case CleanPathRefusal::containsControlCharacters:
                target.policy = {Verdict::untrustedSpelling, std::move(why), {}, false};
                break;
            default: target.policy = {Verdict::protectedStructure, std::move(why), {}, false};
        }
    }
    target.protection = protectionOf(target, context);
}

std::optional<ProtectedPlaces::Match> DisposalFunnel::alwaysProtected(std::string_view path, const Context& context) {
    RemovalTarget spelt = RemovalTarget::spell(path, context.places);
    spelt.protection = protectionOf(spelt, context);
    return alwaysProtected(spelt, context);
}

std::optional<ProtectedPlaces::Match> DisposalFunnel::alwaysProtected(const RemovalTarget& target, const Context&) {
    if (!target.protection.refuses()) return std::nullopt;
    return ProtectedPlaces::Match{target.protection.name, target.protection.below};
}

std::optional<DisposalFunnel::Refusal> DisposalFunnel::refusalFor(std::string_view path, const Context& context) {
    RemovalTarget spelt = RemovalTarget::spell(path, context.places);
    judge(spelt, context);
    return refusalFor(spelt);
}

std::optional<DisposalFunnel::Refusal> DisposalFunnel::refusalFor(const RemovalTarget& target) {
    if (auto refusal = screen(target)) return refusal->refusal;
    return std::nullopt;
}

std::optional<DisposalFunnel::Screened> DisposalFunnel::screen(const RemovalTarget& target) {
    for (const auto* judgement : {&target.structure, &target.policy, &target.protection}) {
        if (!judgement->refuses()) continue;
        const Refusal refusal =
            judgement->verdict == Verdict::untrustedSpelling ? Refusal::noConstantRoot : Refusal::protectedStructure;
        return Screened{refusal, judgement->reason};
    }
    return std::nullopt;
}

DisposalFunnel::Disposal DisposalFunnel::dispose(const Request& request, const Context& context) {
    return dispose(request, target(request.path, context), context);
}

DisposalFunnel::Disposal DisposalFunnel::dispose(const Request& request, const RemovalTarget& target,
                                                 const Context& context) {
    // A target made elsewhere than at this door still meets the protected
    // folders by identity on its way down.
    if (!target.protectedIdentities && context.protectedPlaces && context.protectedPlaces->identities()) {
        RemovalTarget armed = target;
        armed.protectedIdentities = context.protectedPlaces->identities();
        return dispose(request, armed, context);
    }
    auto disposal = disposeItem(request, target, context);
    if (disposal.removed() || std::holds_alternative<AlreadyGone>(disposal.outcome)) {
        removeTrashInfo(target, context);
    }
    return disposal;
}

DisposalFunnel::Disposal DisposalFunnel::disposeItem(const Request& request, const RemovalTarget& target,
                                                     const Context& context) {
    const std::string& path = target.given;
    if (request.lane == CleanDisposal::reportOnly) {
        cleaning().error("refused {}: lane {} never deletes", priv(path), pub(rawValue(request.lane)));
        return refused(Refusal::laneNeverDeletes);
    }
    if (auto screened = screen(target)) {
        cleaning().error("refused {}: {}", priv(path), pub(screened->reason));
        return refused(screened->refusal);
    }
    if (!target.exists()) return alreadyGone();
    if (request.expectedIdentity && !target.identity->matches(*request.expectedIdentity)) {
        cleaning().error("refused {}: the path no longer holds the object that was reviewed", priv(path));
        return refused(Refusal::identityChanged);
    }
    auto [bytes, basis] = measure(request, target);
    std::optional<Trash::Placement> placed;
    auto ended = request.lane == CleanDisposal::permanent ? descendAndDelete(target, context)
                                                          : moveToTrash(target, context, placed);
    if (ended) return *ended;
    return readBack(target, placed, bytes, basis);
}

// How the item left, as the disk shows it now: gone from its path, and a
// trashed one at its place in the Trash with its info file.
DisposalFunnel::Disposal DisposalFunnel::readBack(const RemovalTarget& target,
                                                  const std::optional<Trash::Placement>& placed, std::int64_t bytes,
                                                  ByteBasis basis) {
    const std::string& path = target.given;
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
