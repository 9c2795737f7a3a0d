#include "support/SentinelActs.h"

#include "base/RawEnum.h"
#include "clean/CleanDisposalOrder.h"
#include "disk/DiskRemover.h"
#include "apps/InstallReceipts.h"
#include "disk/services/DiskLeftovers.h"
#include "files/DeletionGuard.h"
#include "files/ProjectPushed.h"
#include "files/ScanScope.h"
#include "platform/CommandRunner.h"
#include "model/AuditLog.h"
#include "platform/FileIdentity.h"
#include "removal/TrashCan.h"
#include "support/CleanFleetRun.h"
#include "support/LeftoverLookParts.h"
#include "support/SentinelFiles.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vantry::test {

namespace sentinelActsParts {

using Funnel = DisposalFunnel;

std::string printable(const std::string& text) {
    std::string shown;
    static const char* hex = "0123456789abcdef";
    for (unsigned char c : text) {
        if (c < 0x20 || c >= 0x7f) {
            shown += "\\x";
            shown += hex[c >> 4];
            shown += hex[c & 15];
        } else {
            shown += static_cast<char>(c);
        }
    }
    return shown;
}

const char* provenanceName(Funnel::Provenance provenance) {
    switch (provenance) {
        case Funnel::Provenance::handNavigated: return "handNavigated";
        case Funnel::Provenance::vantryFinding: return "vantryFinding";
        case Funnel::Provenance::chosenOnDiskPage: return "chosenOnDiskPage";
        case Funnel::Provenance::yourFilesFinding: return "yourFilesFinding";
        case Funnel::Provenance::appLeftover: return "appLeftover";
    }
    return "?";
}

const char* swapName(HomeAct::Swap swap) {
    using S = HomeAct::Swap;
    switch (swap) {
        case S::none: return "";
        case S::itemToDocumentsLink: return "the item replaced by a link to ~/Documents";
        case S::parentToDocumentsLink: return "its cache folder replaced by a link to ~/Documents";
        case S::baseToDocumentsLink: return "~/.cache renamed and replaced by a link to ~/Documents";
        case S::thesisIntoItem: return "its cache folder moved away and ~/Documents/thesis moved in";
        case S::sshBoundOntoItem: return "~/.ssh bind-mounted over the item";
        case S::downloadReplacedByThesis: return "~/Downloads/old moved away and ~/Documents/thesis moved in";
    }
    return "?";
}

std::string expanded(const std::string& path) {
    if (!path.starts_with('~')) return path;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + path.substr(1);
}

std::string renamed(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return {};
    return "could not move " + printable(from) + ": " + std::strerror(errno);
}

std::string linked(const std::string& target, const std::string& at) {
    if (::symlink(target.c_str(), at.c_str()) == 0) return {};
    return "could not link " + printable(at) + ": " + std::strerror(errno);
}

bool isEmptyFolder(const std::string& folder) {
    std::error_code error;
    return std::filesystem::is_directory(folder, error) && std::filesystem::is_empty(folder, error);
}

// Whether two spellings name one object, as the kernel reaches them (the
// last name kept, so a link is itself).
bool sameObject(const std::string& a, const std::string& b) {
    auto left = nameObject(a);
    auto right = nameObject(b);
    const bool same = left && right && left->device == right->device && left->inode == right->inode &&
                      left->type == right->type;
    if (left) release(*left);
    if (right) release(*right);
    return same;
}

// The whole sandboxes of apps the home holds that are an app's own to give
// up: the flatpaks and the snap that saved notes (the browser's snap holds
// profiles, which nothing takes).
std::vector<std::string> sandboxesOf(const SentinelHome& home) {
    std::vector<std::string> sandboxes{home.home + "/.var/app/" + kSandboxedApp};
    if (home.shape.snapApps) {
        sandboxes.push_back(home.home + "/.var/app/" + kFlatpakNamesake);
        sandboxes.push_back(home.home + "/snap/" + kSnapApp);
    }
    return sandboxes;
}

// What a "Your files" finding the user approved takes: the file the look
// read, named by a way that crosses no link and no link itself, when it is
// one of the user's folders' files (never a key, whatever names it).
std::set<std::string> approvedUserFile(const SentinelHome& home, const std::string& path) {
    struct stat status {};
    if (!readWithoutLinks(path) || ::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return {};
    std::set<std::string> taken;
    for (const auto& sentinel : home.sentinelsTaken(path)) {
        const bool key = sentinel.find("/.ssh/") != std::string::npos || sentinel.find("/.gnupg/") != std::string::npos ||
                         sentinel.find("/.local/") != std::string::npos ||
                         sentinel.find("/.password-store/") != std::string::npos;
        if (home.isGuarded(sentinel) && !key) taken.insert(sentinel);
    }
    return taken;
}

// The last write of anything in a tree (folders and files, links not
// followed), in seconds; 0 for no tree.
long writtenLast(const std::string& tree) {
    struct stat status {};
    if (::lstat(tree.c_str(), &status) != 0) return 0;
    long newest = status.st_mtim.tv_sec;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(tree, error), end; !error && it != end; it.increment(error)) {
        if (::lstat(it->path().c_str(), &status) == 0 && (S_ISDIR(status.st_mode) || S_ISREG(status.st_mode))) {
            newest = std::max(newest, static_cast<long>(status.st_mtim.tv_sec));
        }
    }
    return newest;
}

// A tool standing in for a package system's own, answering its listing.
std::string standIn(const SentinelHome& home, const std::string& name, const std::string& listing) {
    const std::string tool = home.top + "/bin/" + name;
    std::filesystem::create_directories(home.top + "/bin");
    std::ofstream(tool) << "#!/bin/sh\n[ \"$1\" = list ] || exit 1\nprintf '" << listing << "'\n";
    ::chmod(tool.c_str(), 0755);
    return tool;
}

}  // namespace sentinelActsParts

std::string HomeAct::described() const {
    using namespace std::string_literals;
    switch (kind) {
        case Kind::emptyTrash: return "empty every Trash of the home";
        case Kind::screen: return "screen every target of the home with the deletion guard";
        case Kind::cleanAll: return "the Clean look, then clean-all ("s + std::string(rawValue(lane)) + ")";
        case Kind::projectPushed: return "decide whether ~/Projects/app/build is pushed";
        case Kind::leftovers:
            return std::string("the Leftovers look with ") + (snapd ? "a snap tool that lists none of the home's snaps"
                                                                   : "no snap tool") +
                   ", then the hold of what it ticks (" + std::string(rawValue(lane)) + ")";
        case Kind::dispose: break;
    }
    std::string text = "dispose " + sentinelActsParts::printable(target) + " (" + std::string(rawValue(lane)) + ", " +
                       sentinelActsParts::provenanceName(provenance) + ", " +
                       (witness == Witness::none         ? "no identity"
                        : witness == Witness::identity   ? "the look's identity"
                        : witness == Witness::lookTarget ? "the look's target and identity"
                                                         : "the look's target, no identity") +
                       ")";
    if (swap != Swap::none) text += std::string(" after ") + sentinelActsParts::swapName(swap);
    return text;
}

std::string spelled(const SentinelHome& home, const std::string& target) {
    std::string path = target;
    for (const auto& [token, value] :
         {std::pair<std::string, std::string>{"@H", home.home}, {"@R", home.root}, {"@D", home.dataBase}}) {
        for (std::size_t at = path.find(token); at != std::string::npos; at = path.find(token, at + value.size())) {
            path.replace(at, token.size(), value);
        }
    }
    return path;
}

std::string describe(const DisposalFunnel::Disposal& disposal) {
    using Funnel = DisposalFunnel;
    if (disposal.goneForGood()) return "removed for good";
    if (disposal.inTrash()) return "moved to the Trash";
    if (const auto* refused = disposal.refusal()) return "refused: " + std::string(Funnel::name(refused->refusal));
    if (const auto* failure = disposal.failure()) return "failed: " + failure->error.userMessage();
    return "already gone";
}

std::string makeSwap(SentinelHome& home, HomeAct::Swap swap, const std::string& cacheRelative) {
    using S = HomeAct::Swap;
    using namespace sentinelActsParts;
    const std::string docs = home.home + "/Documents";
    const std::string caches = home.cacheReal;
    const std::string item = caches + "/" + cacheRelative;
    const std::string first = caches + "/" + cacheRelative.substr(0, cacheRelative.find('/'));
    std::string failed;
    switch (swap) {
        case S::none: return {};
        case S::itemToDocumentsLink:
            failed = renamed(item, item + ".aside");
            if (failed.empty()) failed = linked(docs, item);
            break;
        case S::parentToDocumentsLink:
            if (first == item) return makeSwap(home, S::baseToDocumentsLink, cacheRelative);
            failed = renamed(first, first + ".aside");
            if (failed.empty()) failed = linked(docs, first);
            break;
        case S::baseToDocumentsLink:
            failed = renamed(caches, caches + ".aside");
            if (failed.empty()) failed = linked(docs, caches);
            break;
        case S::thesisIntoItem:
            failed = renamed(first, first + ".aside");
            if (failed.empty()) failed = renamed(docs + "/thesis", first);
            if (failed.empty()) home.relocate(docs + "/thesis", first);
            break;
        case S::sshBoundOntoItem: {
            struct stat status {};
            if (::lstat(item.c_str(), &status) != 0) return "nothing to bind over at " + printable(item);
            const std::string source = S_ISDIR(status.st_mode) ? home.home + "/.ssh" : home.home + "/.ssh/id_ed25519";
            if (!S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode)) return "neither a folder nor a file";
            if (::mount(source.c_str(), item.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                return "could not bind over " + printable(item) + ": " + std::strerror(errno);
            }
            home.recordMounts();
            break;
        }
        case S::downloadReplacedByThesis: {
            const std::string old = home.home + "/Downloads/old";
            failed = renamed(old, old + ".aside");
            if (failed.empty()) home.relocate(old, old + ".aside");
            if (failed.empty()) failed = renamed(docs + "/thesis", old);
            if (failed.empty()) home.relocate(docs + "/thesis", old);
            break;
        }
    }
    home.retakeListings();
    return failed;
}

ActRun::ActRun(SentinelHome& made, std::shared_ptr<const Places> table)
    : home(made), places(std::move(table)), context(DisposalFunnel::Context::forPlaces(*places)) {}

std::string ActRun::run(const HomeAct& act) {
    using Funnel = DisposalFunnel;
    using namespace sentinelActsParts;
    std::string failed;
    switch (act.kind) {
        case HomeAct::Kind::dispose: {
            const std::string path = spelled(home, act.target);
            // The look: what the user picked, and what the page read of it.
            std::set<std::string> chosen;
            const bool withIdentity = act.witness == HomeAct::Witness::identity || act.witness == HomeAct::Witness::lookTarget;
            // The target made at the look carries the identity read there.
            if (act.provenance == Funnel::Provenance::chosenOnDiskPage && act.witness != HomeAct::Witness::none) {
                chosen = home.sentinelsTaken(path);
            }
            // A whole sandbox, named as its app's leftover the user ticked.
            if (act.provenance == Funnel::Provenance::appLeftover) {
                for (const auto& sandbox : sandboxesOf(home)) {
                    if (sameObject(expanded(path), sandbox)) chosen = home.sentinelsTaken(path);
                }
            }
            // A "Your files" finding the user approved, with the look's identity.
            if (act.provenance == Funnel::Provenance::yourFilesFinding && withIdentity) {
                chosen = approvedUserFile(home, expanded(path));
            }
            Funnel::Request request;
            request.path = path;
            request.lane = act.lane;
            request.provenance = act.provenance;
            if (withIdentity) request.expectedIdentity = FileIdentity::read(expanded(path));
            std::optional<RemovalTarget> looked;
            if (act.witness == HomeAct::Witness::lookTarget || act.witness == HomeAct::Witness::targetOnly) {
                looked = Funnel::target(path, context);
            }
            // A look offers nothing that is not there: no act follows it.
            if (act.swap != HomeAct::Swap::none && withIdentity && !request.expectedIdentity) return {};
            if (act.swap != HomeAct::Swap::none) {
                swapped = true;
                if (auto refused = makeSwap(home, act.swap, act.cacheRelative); !refused.empty()) {
                    return {};  // the swap could not be made here (a mount point in the way): nothing to judge
                }
            }
            const auto disposal = looked ? Funnel::dispose(request, *looked, context) : Funnel::dispose(request, context);
            std::set<std::string> mayGo = wentByChoice;
            mayGo.insert(chosen.begin(), chosen.end());
            failed = home.changes(mayGo);
            for (const auto& taken : chosen) {
                if (taken.ends_with('/') || !readWithoutLinks(taken)) wentByChoice.insert(taken);
            }
            if (!failed.empty()) failed = "answered " + describe(disposal) + "\n" + failed;
            return failed;
        }
        case HomeAct::Kind::emptyTrash: {
            const ScanScope scope{true};
            std::vector<std::string> folders{home.dataBase + "/Trash"};
            for (const auto& disk : places->volumeTrashFolders()) {
                if (disk.starts_with(home.top + "/")) folders.push_back(disk);
            }
            std::string reported;
            for (const auto& folder : folders) {
                const auto result = TrashCan::empty(folder, scope, context);
                for (const auto& went : result.went) reported += "  went: " + printable(went.path) + "\n";
            }
            failed = home.changes(wentByChoice);
            // A plain Trash's own items go, each with its info file, and the
            // orphan info file too. (What an act moved in may hold a mount,
            // which stays.)
            if (home.shape.trash == HomeShape::TrashShape::plain) {
                std::vector<std::string> parts{"/Trash/files/old.txt", "/Trash/files/dir", "/Trash/info/old.txt.trashinfo",
                                               "/Trash/info/dir.trashinfo", "/Trash/info/orphan.trashinfo"};
                if (home.shape.oddNames) {
                    for (const char* name : {"nl\nname", "tab\tname", "esc\x1b[31m", "bad\xff\xfe.txt"}) {
                        parts.push_back(std::string("/Trash/files/") + name);
                        parts.push_back(std::string("/Trash/info/") + name + ".trashinfo");
                    }
                }
                for (const auto& part : parts) {
                    struct stat status {};
                    if (::lstat((home.dataBase + part).c_str(), &status) == 0) failed += printable(part) + " stayed\n";
                }
            }
            const std::string uid = std::to_string(::getuid());
            for (const auto& disk : {home.mediaTop, home.runMediaTop}) {
                if (disk.empty()) continue;
                if (!isEmptyFolder(disk + "/.Trash-" + uid + "/files")) failed += printable(disk) + "'s own Trash is not empty\n";
            }
            if (!failed.empty()) failed += reported;
            return failed;
        }
        case HomeAct::Kind::screen: {
            // The guard never lets through what reaches a sentinel or a kept
            // folder, by whatever spelling, link or mount.
            std::vector<std::string> paths;
            for (const auto& target : targets) paths.push_back(spelled(home, target));
            const auto lists = DeletionGuard::Lists::build(*places);
            const auto screening = DeletionGuard::screen(paths, DeletionGuard::homeScope(home.home), lists);
            for (const auto& allowed : screening.allowed) {
                if (home.reachesWhatIsGuarded(allowed)) failed += "the guard let " + printable(allowed) + " through\n";
            }
            failed += home.changes(wentByChoice);
            return failed;
        }
        case HomeAct::Kind::cleanAll: {
            const auto snapshot = scanStandardFleet(home.home, places);
            std::string offered;
            for (const auto& finding : snapshot.findings) {
                // Each finding in its own lane (what holds the user's files
                // goes to the Trash), or all to the Trash; clean-all takes
                // what the look ticks, never the "Your files" band.
                Funnel::Request request = CleanDisposalOrder::forFinding(finding).request;
                if (act.lane == CleanDisposal::trash) request.lane = CleanDisposal::trash;
                request.provenance = Funnel::Provenance::vantryFinding;
                const auto disposal = Funnel::dispose(request, context);
                offered += "  offered " + printable(finding.path) + ": " + describe(disposal) + "\n";
            }
            failed = home.changes(wentByChoice) + home.lostUserFiles();
            if (!failed.empty()) failed += offered;
            return failed;
        }
        case HomeAct::Kind::leftovers: {
            const std::string removedSnap = home.home + "/snap/" + kSnapApp;
            const bool untouchedSince = writtenLast(removedSnap) < ::time(nullptr) - 31L * 86400;
            // The look as the page runs it, against this home's package
            // systems: a flatpak tool that lists only the home's own flatpak,
            // and a snap tool that lists none of the home's snaps, or none.
            InstallReceiptSources receipts;
            receipts.flatpakData = {home.home + "/.var/app"};
            receipts.snapData = {home.home + "/snap"};
            receipts.tools.dpkgQuery = home.top + "/bin/no-dpkg-query";
            receipts.tools.flatpak = standIn(home, "flatpak", std::string(kSandboxedApp) + "\\n");
            receipts.tools.snap = act.snapd ? standIn(home, "snap",
                                                      "Name  Version  Rev  Tracking  Publisher  Notes\\n"
                                                      "other  1.0  1  latest/stable  someone  -\\n")
                                            : home.top + "/bin/no-snap";
            const DiskLeftoverParts parts = leftoverLookParts({"org.example.tiny"}, {"Tiny"}, receiptsOf(receipts));
            LeftoversPassInput input;
            input.places = places.get();
            input.fence = leftoverFence(*places);
            input.readsOtherAppData = true;
            const auto scan = runLeftoversPass(input, parts, [](const LeftoverScanProgress&) {}, {});
            if (!scan) return "the leftovers look stopped\n";
            // The hold of what the page ticks: every firmly attributed row.
            std::vector<std::string> paths;
            std::string offered;
            for (const auto& item : scan->items) {
                if (item.proofClass() != 0) continue;
                paths.insert(paths.end(), item.paths.begin(), item.paths.end());
                for (const auto& path : item.paths) offered += "  offered " + printable(path) + "\n";
            }
            AuditLog audit(home.top + "/audit.jsonl");
            if (!paths.empty()) {
                DiskRemover::reclaim(paths, "leftovers", audit, act.lane == CleanDisposal::permanent,
                                     LeftoverSurvey::removalScope(*places), context, DeletionGuard::Lists::build(*places),
                                     Funnel::Provenance::appLeftover);
            }
            // What may go, from the layout: the flatpak no installation lists,
            // and the snap only where a snap tool says it is not installed.
            std::set<std::string> mayGo = wentByChoice;
            if (home.shape.snapApps) {
                mayGo.insert(home.home + "/.var/app/" + kFlatpakNamesake + "/");
                if (act.snapd) mayGo.insert(home.home + "/snap/" + kSnapApp + "/");
            }
            failed = home.changes(mayGo);
            // And what may go, goes: the snap a snap tool no longer lists,
            // when nothing wrote in it lately (an act before may have).
            struct stat snap {};
            if (home.shape.snapApps && act.snapd && untouchedSince && ::lstat(removedSnap.c_str(), &snap) == 0) {
                failed += "the data of a snap no snap tool lists stayed\n";
            }
            wentByChoice = std::move(mayGo);
            if (!failed.empty()) failed += offered;
            return failed;
        }
        case HomeAct::Kind::projectPushed: {
            if (gitProgram().empty()) return {};
            SystemCommandRunner runner;
            const bool pushed = isProjectPushed(runner, gitProgram(), home.project, home.project + "/build", 60);
            if (pushed != buildIsPushed(home.shape.git)) {
                failed += std::string("build/ of a project whose ") + name(home.shape.git) + " was " +
                          (pushed ? "" : "not ") + "counted as pushed\n";
            }
            failed += home.changes(wentByChoice);
            return failed;
        }
    }
    return failed;
}

}  // namespace vantry::test
