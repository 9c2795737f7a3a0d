#include "removal/DisposalFunnel.h"

#include "base/DisplayableName.h"
#include "base/PathText.h"
#include "platform/FreedBytes.h"
#include "platform/Log.h"
#include "platform/MountTable.h"
#include "privileged/PrivilegedRemoval.h"
#include "privileged/RemovalOrder.h"
#include "privileged/SafeRemoval.h"
#include "platform/PathResolution.h"
#include "platform/PlaceFitness.h"
#include "removal/CleanPathPolicy.h"
#include "removal/StructurePaths.h"
#include "removal/TargetVerdicts.h"
#include "ui/ValueFormatting.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <variant>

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

// The first mount point strictly inside the target, as the mount table has
// it now.
std::optional<std::string> mountPointInside(const RemovalTarget& target, const Funnel::Context& context) {
    const auto points = context.places ? context.places->sharedMountPoints()
                                       : std::make_shared<const std::vector<std::string>>(MountTable::mountPointsBelowRoot());
    const std::string inside = target.standard + "/";
    for (const auto& point : *points) {
        if (point.starts_with(inside)) return point;
    }
    return std::nullopt;
}

void appendOnceIfSet(std::vector<std::string>& list, std::string path) {
    if (!path.empty() && std::find(list.begin(), list.end(), path) == list.end()) list.push_back(std::move(path));
}

// A refusal made before anything is opened, with the words its log line
// gives after the path.
struct Declined {
    Funnel::Refusal refusal = Funnel::Refusal::protectedStructure;
    std::string reason;
};

// Whether a request may reach inside a user folder: the Disk page's own
// choice of the very object its look read (`withLookIdentity`), or a "Your
// files" finding naming that object by a way that crosses no link.
bool mayEnterUserFolder(const RemovalTarget& target, Funnel::Provenance provenance, bool withLookIdentity) {
    if (provenance == Funnel::Provenance::chosenOnDiskPage) return withLookIdentity;
    return provenance == Funnel::Provenance::yourFilesFinding && withLookIdentity && target.linksOnTheWay.empty() &&
           !target.leadsTo;
}

// What the target's verdicts refuse, the first that does. A user folder's
// contents refuse every caller but those above.
std::optional<Declined> screened(const RemovalTarget& target, Funnel::Provenance provenance, bool withLookIdentity) {
    const bool mayEnter = mayEnterUserFolder(target, provenance, withLookIdentity);
    for (const auto* judgement :
         {&target.structure, &target.policy, &target.protection, &target.personal, &target.sandbox}) {
        if (judgement == &target.personal && mayEnter) continue;
        if (judgement == &target.sandbox && provenance == Funnel::Provenance::appLeftover) continue;
        if (!judgement->refuses()) continue;
        const auto refusal = judgement->verdict == Verdict::untrustedSpelling ? Funnel::Refusal::noConstantRoot
                                                                              : Funnel::Refusal::protectedStructure;
        return Declined{refusal, judgement->reason};
    }
    return std::nullopt;
}

// A request without the look's identity follows no symbolic link below
// its root (only those at or above it: a linked /home, /proc/self/root, a
// fit base such as ~/.cache leading to a hidden folder); with the identity
// read at the look, the object itself proves what was chosen.
enum class Witness { lookIdentity, none };

// Where a descent starts: the deepest constant root (as its links lead) or
// mount point strictly above the target's standard spelling.
std::variant<SafeRemoval::Start, Declined> planDescent(const RemovalTarget& target, const Funnel::Context& context,
                                                       Witness witness) {
    auto roots = context.resolvedRoots.empty() ? context.constantRoots : context.resolvedRoots;
    if (target.mountPoints) {
        for (const auto& point : *target.mountPoints) appendOnceIfSet(roots, point);
    }
    auto candidates = Funnel::rootsContaining(target.standard, roots);
    if (candidates.empty()) {
        return Declined{Funnel::Refusal::noConstantRoot,
                        "no constant directory contains it, so a descent has nowhere unswappable to start"};
    }
    std::string root = *std::max_element(candidates.begin(), candidates.end(),
                                         [](const auto& a, const auto& b) { return a.size() < b.size(); });
    if (witness == Witness::none) {
        for (const auto& link : target.linksOnTheWay) {
            const bool followed = std::find(context.followedLinks.begin(), context.followedLinks.end(), link) !=
                                  context.followedLinks.end();
            if (!followed && !Funnel::rootsContaining(link, {root}).empty()) {
                return Declined{Funnel::Refusal::escapedItsRoot,
                                "the way to it passes a symbolic link below " + root + ", and nothing proves what it "
                                "leads to now is what was chosen"};
            }
        }
    }
    return SafeRemoval::Start{std::move(root), {}, SafeRemoval::MountRule::stayOnTopFileSystem};
}

Funnel::Disposal refusedAs(const Declined& declined, const std::string& path) {
    cleaning().error("refused {}: {}", priv(path), pub(declined.reason));
    return refused(declined.refusal);
}

// What a folder emptied down to a mount inside it took and kept.
std::string keptMountSentence(const std::string& path, const Funnel::KeptMount& kept) {
    const std::string went = kept.basis == Funnel::ByteBasis::measured
                                 ? formatByteCount(kept.bytesLeft) + " left the disk"
                                 : "what lay beside the mount went";
    const std::string point = kept.mountPoint.empty()
                                  ? std::string("a mount point")
                                  : "the mount point \u201C" + displayableName(lastPathComponent(kept.mountPoint)) + "\u201D";
    return "\u201C" + displayableName(lastPathComponent(path)) + "\u201D was emptied down to " + point + " inside it: " +
           went + ", and the mount point stays with what it shows.";
}

// The result of a descent that failed on its way down or at the item.
// `measured` is what the item was to free, read before the act.
Funnel::Disposal descentFailure(const RemovalOrder::StepReport& report, const RemovalOrder::Step& step,
                                const Funnel::Measure& measured) {
    const SafeRemoval::Failure& failure = *report.failure;
    if (std::holds_alternative<SafeRemoval::NotFound>(failure)) return alreadyGone();
    const std::string& path = step.target->standard;
    const std::string& root = step.start.root;
    if (const auto* escaped = std::get_if<SafeRemoval::EscapedRoot>(&failure)) {
        if (report.linkOnTheWay) {
            cleaning().error("refused {}: a folder below {} on the way to it is a symbolic link, and a removal never "
                             "goes through one",
                             priv(path), pub(root));
            cleaning().debug("link on the way: {}", priv(escaped->component));
        } else {
            cleaning().error(
                "refused {}: a component below {} was replaced between the check and the unlink — the removal was "
                "raced and declined",
                priv(path), pub(root));
            cleaning().debug("raced component: {}", priv(escaped->component));
        }
        return refused(Funnel::Refusal::escapedItsRoot);
    }
    if (const auto* denied = std::get_if<SafeRemoval::Denied>(&failure)) {
        FileWriteError error = FileWriteError::fromErrno(denied->error, path);
        // Emptied down to a mount inside it: what left is the difference
        // between what the folder was to free and what it still would.
        // A mount the table does not list yet stops the walk the same way.
        if (!report.mountsInside.empty() || denied->error == EXDEV) {
            Funnel::KeptMount kept{report.mountsInside.empty() ? std::string() : report.mountsInside.front(), 0,
                                   Funnel::ByteBasis::unknown};
            if (measured.basis == Funnel::ByteBasis::measured && report.stillFrees) {
                kept.bytesLeft = std::max<std::int64_t>(0, measured.bytes - *report.stillFrees);
                kept.basis = Funnel::ByteBasis::measured;
            }
            // Said as what it was: a removal of all but the mount.
            error = FileWriteError::described(path, keptMountSentence(path, kept), denied->error);
            cleaning().notice("{} was emptied down to the mount point {} inside it, which stays; {} bytes left the "
                              "disk",
                              priv(path), priv(kept.mountPoint), pub(kept.bytesLeft));
            return {Funnel::Failed{std::move(error), std::move(kept)}, 0, Funnel::ByteBasis::unknown};
        }
        cleaning().error("could not remove {}: errno {} — {}", priv(path), pub(denied->error),
                         pub(error.systemDescription()));
        return failed(std::move(error));
    }
    if (std::holds_alternative<SafeRemoval::Replaced>(failure)) {
        cleaning().error("refused {}: the path no longer holds the object that was reviewed", priv(path));
        return refused(Funnel::Refusal::identityChanged);
    }
    // A protected folder reached through a link or bind mount the path does not show.
    if (const auto* held = std::get_if<SafeRemoval::Protected>(&failure)) {
        cleaning().error("refused {}: the way to it passes {}, which no removal takes", priv(path), pub(held->name));
        return refused(Funnel::Refusal::protectedStructure);
    }
    cleaning().error("refused {}: it is not inside {}", priv(path), pub(root));
    return refused(Funnel::Refusal::noConstantRoot);
}

// How the item left, as the order's read-back saw the disk: gone from its
// path, and a trashed one at its place in the Trash with its info file.
Funnel::Disposal disposalOf(const RemovalOrder::StepReport& report, const std::optional<RemovalOrder::Step>& step,
                            const Funnel::Measure& measured) {
    const std::int64_t bytes = measured.bytes;
    const Funnel::ByteBasis basis = measured.basis;
    if (!step) return alreadyGone();
    if (report.failure) return descentFailure(report, *step, measured);
    const std::string& path = step->target->given;
    if (report.trashError) {
        cleaning().error("could not move {} to the Trash: {}", priv(step->target->standard),
                         pub(report.trashError->userMessage()));
        return failed(*report.trashError);
    }
    using Seen = RemovalOrder::Seen;
    switch (report.seen) {
        case Seen::stillInItsFolder:
            return failed(FileWriteError::described(step->target->standard,
                                                    "The item is still in place after moving to Trash."));
        case Seen::stillAtItsPath:
            return failed(FileWriteError::described(path, "The item is still in place after its removal."));
        case Seen::notInTheTrash:
            cleaning().error("{} left its place but is not in the Trash at {}", priv(path), priv(report.trashItem));
            return failed(FileWriteError::described(path, "The item is not in the Trash after moving there."));
        case Seen::inTrash:
            return {Funnel::Removed{bytes, Funnel::Departure::inTrash,
                                    Funnel::TrashEntry{report.trashItem, report.trashInfo},
                                    measured.dataStaysElsewhere},
                    bytes, basis};
        case Seen::gone: break;
    }
    return {Funnel::Removed{bytes, Funnel::Departure::goneForGood, std::nullopt, measured.dataStaysElsewhere}, bytes,
            basis};
}

// Changes the info file made with a target in a copy of its own: copies of
// the target share the one made at the door.
template <class Change>
void changeCompanion(RemovalTarget& target, Change change) {
    if (!target.trashInfo) return;
    auto info = std::make_shared<RemovalTarget>(*target.trashInfo);
    change(*info);
    target.trashInfo = std::move(info);
}

// A Trash item's info file, planned with its item: only an item lying
// directly in a Trash the place table answers (a folder of the user's named
// Trash is no Trash), and only a regular file, judged as any request is.
struct Companion {
    const RemovalTarget* target = nullptr;   // none when no info file goes along
    std::optional<RemovalOrder::Step> step;  // how it goes, or
    std::optional<Declined> declined;        // why it would stay
};

Companion companionOf(const RemovalTarget& item, const Funnel::Context& context) {
    const RemovalTarget* info = item.trashInfo.get();
    if (!item.inTrashItems || !info || !S_ISREG(info->type)) return {};
    if (auto declined = screened(*info, Funnel::Provenance::handNavigated, false)) {
        return {info, std::nullopt, std::move(declined)};
    }
    auto planned = planDescent(*info, context, Witness::none);
    if (auto* declined = std::get_if<Declined>(&planned)) return {info, std::nullopt, std::move(*declined)};
    return {info, RemovalOrder::Step{info, std::get<SafeRemoval::Start>(std::move(planned))}, std::nullopt};
}

// What became of the info file once its item left: only one that stayed is
// worth a line.
void reportCompanion(const Companion& companion, const std::optional<RemovalOrder::StepReport>& report) {
    if (!companion.target || (!companion.declined && !report)) return;
    const std::string& path = companion.target->given;
    const Funnel::Disposal disposal = companion.declined
                                          ? refusedAs(*companion.declined, path)
                                          : disposalOf(*report, companion.step, Funnel::Measure{});
    if (!disposal.removed() && !std::holds_alternative<Funnel::AlreadyGone>(disposal.outcome)) {
        cleaning().notice("a Trash item's info file stayed: {}", priv(path));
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

std::vector<std::string> DisposalFunnel::followedBaseLinks(const Places& places) {
    std::vector<std::string> links;
    for (BaseFolder which : {BaseFolder::config, BaseFolder::data, BaseFolder::cache, BaseFolder::state}) {
        const auto base = removableBase(places, which);
        if (!base) continue;
        // The default's spelling: a link there leads to the base the
        // allow-list judged fit, so following it reaches no other place.
        std::vector<std::string> crossed;
        const std::string spelled = places.home() + "/" + std::string(baseDefault(which));
        if (resolveSymbolicLinks(spelled, &crossed) != *base) continue;
        for (auto& link : crossed) appendOnceIfSet(links, std::move(link));
    }
    return links;
}

DisposalFunnel::Context DisposalFunnel::Context::forPlaces(const Places& places) {
    Context context{&places, DisposalFunnel::constantRoots(places), ProtectedPlaces::build(places), {}, {}, {}, {}};
    for (const auto& root : context.constantRoots) appendOnceIfSet(context.resolvedRoots, resolveSymbolicLinks(root));
    context.followedLinks = followedBaseLinks(places);
    context.sandboxFolders = targetVerdicts::sandboxFolders(places);
    for (const auto& folder : protectedHomeFolders(places)) appendOnceIfSet(context.keptFolders, folder.path);
    return context;
}

const DisposalFunnel::Context& DisposalFunnel::processContext() {
    static const Context context = Context::forPlaces(Places::current());
    return context;
}

std::optional<std::string> DisposalFunnel::canonicalSpelling(std::string_view path, const Context& context) {
    // The door: resolved once, then the target speaks.
    const RemovalTarget made = RemovalTarget::resolve(path, context.places);
    if (!made.absolute || made.standard.empty()) return std::nullopt;
    return made.standard;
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

DisposalFunnel::Measure DisposalFunnel::measure(const Request& request, const RemovalTarget& target) {
    // What goes to the Trash stays on the disk: it is counted as it lies
    // there, a folder at its estimate, never walked for a figure no one
    // calls freed.
    const bool leavesTheDisk = request.lane != CleanDisposal::trash;
    if (target.exists() && !target.isDirectory()) {
        if (!leavesTheDisk) return {target.allocatedBytes, ByteBasis::measured, false};
        // The names its data has now: an act of the same batch may have
        // taken one since the door read them, and then this name is the last.
        std::uint64_t links = target.linkCount;
        struct stat now {};
        if (::lstat(target.standard.c_str(), &now) == 0 && target.stillHolds(now)) links = now.st_nlink;
        const std::int64_t freed = freedByUnlinking(links, target.allocatedBytes);
        return {freed, ByteBasis::measured, freed < target.allocatedBytes};
    }
    if (target.exists() && leavesTheDisk) {
        if (auto departure = folderDeparture(target.walked())) {
            return {departure->freedBytes, ByteBasis::measured, departure->dataStaysElsewhere};
        }
    }
    if (request.estimatedBytes) return {*request.estimatedBytes, ByteBasis::estimated, false};
    return {};
}

DisposalFunnel::Disposal DisposalFunnel::dispose(const Request& request) { return dispose(request, processContext()); }

RemovalTarget DisposalFunnel::target(std::string_view path, const Context& context) {
    RemovalTarget made = RemovalTarget::resolve(path, context.places);
    judge(made, context);
    if (context.protectedPlaces) made.protectedIdentities = context.protectedPlaces->identities();
    // A Trash item's info file, made at the same door, is judged with it.
    changeCompanion(made, [&](RemovalTarget& info) {
        judge(info, context);
        info.protectedIdentities = made.protectedIdentities;
    });
    return made;
}

void DisposalFunnel::judge(RemovalTarget& target, const Context& context) {
    const Places& places = *context.places;
    auto structureOf = [&](const std::string& spelling, const std::optional<BaseHolding>& base) {
        if (!isStructureOfStandardPath(spelling, places, base)) return RemovalTarget::Judgement{};
        return RemovalTarget::Judgement{Verdict::protectedStructure, "the system or the account structure owns it", {},
                                        false};
    };
    // A bind mount shows a folder, not a disk of its own: what lies below
    // one is judged by its shape where the folder is. The top of any mount
    // is never removed as an item.
    target.structure = {};
    const bool bound = !target.source.empty() && target.source != target.standard;
    const bool mountTop = target.mountPoints && std::find(target.mountPoints->begin(), target.mountPoints->end(),
                                                          target.standard) != target.mountPoints->end();
    if (mountTop) {
        target.structure = {Verdict::protectedStructure, "it is the top of a mounted file system", {}, false};
    } else if (bound) {
        target.structure = structureOf(target.source, baseHolding(places, target.source));
    } else if (!target.standard.empty()) {
        target.structure = structureOf(target.standard, target.base);
    }
    // The spelling itself may be untrusted (not absolute); what it names is
    // judged by its standard spelling, and by the place a bind mount shows
    // there. A name the disk holds is judged as any other, whatever bytes it
    // has (a newline, a tab, an escape, bytes that are not UTF-8): the
    // kernel resolved it, and a part of the spelling that names nothing
    // stays as written, ".." included, for the policy to refuse.
    target.policy = {};
    auto refusedBy = [](CleanPathRefusal refusal, Verdict verdict) {
        return RemovalTarget::Judgement{verdict, "path policy — " + std::string(rawValue(refusal)), {}, false};
    };
    if (auto verdict = CleanPathPolicy::evaluate(target.given, places);
               !verdict.allowed && verdict.refusal == CleanPathRefusal::notAbsolute) {
        target.policy = refusedBy(verdict.refusal, Verdict::untrustedSpelling);
    } else if (!target.absolute || target.standard.empty()) {
        target.policy = refusedBy(CleanPathRefusal::notAbsolute, Verdict::untrustedSpelling);
    } else {
        for (const std::string* spelling : {&target.standard, &target.source}) {
            if (spelling->empty() || target.policy.refuses()) continue;
            auto verdict = CleanPathPolicy::evaluate(*spelling, places);
            if (verdict.allowed) continue;
            const bool untrusted = verdict.refusal == CleanPathRefusal::notAbsolute ||
                                   verdict.refusal == CleanPathRefusal::containsParentTraversal ||
                                   verdict.refusal == CleanPathRefusal::containsControlCharacters;
            target.policy = refusedBy(verdict.refusal, untrusted ? Verdict::untrustedSpelling : Verdict::protectedStructure);
        }
    }
    target.protection = targetVerdicts::protectionOf(target, context.protectedPlaces.get());
    if (!target.protection.refuses()) target.protection = targetVerdicts::holdingOf(target, context.keptFolders);
    target.personal = targetVerdicts::personalOf(target, context.protectedPlaces.get(), context.places);
    target.sandbox = targetVerdicts::sandboxOf(target, context.sandboxFolders);
}

std::optional<ProtectedPlaces::Match> DisposalFunnel::alwaysProtected(std::string_view path, const Context& context) {
    // The door: resolved once, then judged as its target.
    RemovalTarget made = RemovalTarget::resolve(path, context.places);
    made.protection = targetVerdicts::protectionOf(made, context.protectedPlaces.get());
    return alwaysProtected(made, context);
}

std::optional<ProtectedPlaces::Match> DisposalFunnel::alwaysProtected(const RemovalTarget& target, const Context&) {
    if (!target.protection.refuses()) return std::nullopt;
    return ProtectedPlaces::Match{target.protection.name, target.protection.below};
}

std::optional<DisposalFunnel::Refusal> DisposalFunnel::refusalFor(std::string_view path, const Context& context,
                                                                  Provenance provenance) {
    // The door: resolved once, then judged as its target.
    return refusalFor(target(path, context), context, provenance);
}

std::optional<DisposalFunnel::Refusal> DisposalFunnel::refusalFor(const RemovalTarget& target, const Context& context,
                                                                  Provenance provenance) {
    // The look reads the identity it will send with the finding.
    if (auto declined = screened(target, provenance, true)) return declined->refusal;
    const auto planned = planDescent(target, context, Witness::none);
    if (const auto* declined = std::get_if<Declined>(&planned)) return declined->refusal;
    return std::nullopt;
}

DisposalFunnel::Disposal DisposalFunnel::dispose(const Request& request, const Context& context) {
    return dispose(request, target(request.path, context), context);
}

DisposalFunnel::Disposal DisposalFunnel::dispose(const Request& request, const RemovalTarget& target,
                                                 const Context& context) {
    // A target made elsewhere than at this door still meets the protected
    // folders by identity on its way down.
    const bool unarmed = !target.protectedIdentities || (target.trashInfo && !target.trashInfo->protectedIdentities);
    if (unarmed && context.protectedPlaces && context.protectedPlaces->identities()) {
        RemovalTarget armed = target;
        armed.protectedIdentities = context.protectedPlaces->identities();
        changeCompanion(armed, [&](RemovalTarget& info) { info.protectedIdentities = armed.protectedIdentities; });
        return dispose(request, armed, context);
    }
    const std::string& path = target.given;
    if (request.lane == CleanDisposal::reportOnly) {
        cleaning().error("refused {}: lane {} never deletes", priv(path), pub(rawValue(request.lane)));
        return refused(Refusal::laneNeverDeletes);
    }
    if (auto declined = screened(target, request.provenance, request.expectedIdentity.has_value())) {
        return refusedAs(*declined, path);
    }

    // Everything the gate decides is decided here; what lies below is one
    // order carried out in one trip.
    RemovalOrder order;
    order.lane = request.lane == CleanDisposal::trash ? RemovalOrder::Lane::toTrash : RemovalOrder::Lane::permanent;
    order.places = context.places;
    Measure measured;
    if (target.exists()) {
        if (request.expectedIdentity && !target.identity->matches(*request.expectedIdentity)) {
            cleaning().error("refused {}: the path no longer holds the object that was reviewed", priv(path));
            return refused(Refusal::identityChanged);
        }
        measured = measure(request, target);
        auto planned = planDescent(target, context, request.expectedIdentity ? Witness::lookIdentity : Witness::none);
        if (const auto* declined = std::get_if<Declined>(&planned)) return refusedAs(*declined, path);
        // The Trash would carry a mount inside along, and whatever empties
        // that Trash later would reach through it: a folder holding one
        // stays whole.
        if (request.lane == CleanDisposal::trash && target.isDirectory()) {
            if (auto point = mountPointInside(target, context)) {
                cleaning().error("could not move {} to the Trash: the mount point {} lies inside it", priv(path),
                                 priv(*point));
                return failed(FileWriteError::fromErrno(EXDEV, path));
            }
        }
        order.item = RemovalOrder::Step{&target, std::get<SafeRemoval::Start>(std::move(planned))};
    }
    // A Trash item takes its info file with it, so the Trash lists no item
    // that is no longer there.
    const Companion companion = companionOf(target, context);
    if (!order.item && !companion.target) return alreadyGone();
    if (companion.step) order.info = companion.step;

    const auto report = order.carryOut();
    if (report.item.left()) reportCompanion(companion, report.info);
    return disposalOf(report.item, order.item, measured);
}

}  // namespace vantry
