#include "removal/TargetVerdicts.h"

#include "base/PathText.h"
#include "platform/PathResolution.h"

#include <sys/stat.h>

#include <optional>

namespace vantry::targetVerdicts {

namespace {

using Verdict = RemovalTarget::Verdict;

// The first answer `judge` gives for a folder on the way to the item, from
// the top down to its parent as the disk has it now; nothing lies below a
// missing folder. `judge` gets the folder's facts and the slash ending it.
template <class Judge>
std::optional<RemovalTarget::Judgement> firstOnTheWay(const std::string& path, Judge judge) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        struct stat folder {};
        if (::stat(path.substr(0, slash).c_str(), &folder) != 0) break;
        if (auto judged = judge(folder, slash)) return judged;
    }
    return std::nullopt;
}

// An item directly in a Trash's files/ folder, or its info file in info/:
// a Trash keeps what was thrown away wherever it lies, ~/Documents/Trash too.
bool isTrashEntry(const RemovalTarget& target, const Places& places) {
    if (target.inTrashItems) return true;
    const std::string folder = deletingLastPathComponent(target.standard);
    return lastPathComponent(folder) == "info" && target.standard.ends_with(".trashinfo") &&
           places.isTrashItemsFolder(deletingLastPathComponent(folder) + "/files");
}

}  // namespace

RemovalTarget::Judgement protectionOf(const RemovalTarget& target, const ProtectedPlaces* protectedPlaces) {
    if (!protectedPlaces || !target.given.starts_with('/') || target.standard.empty()) return {};
    auto judged = [](const ProtectedPlaces::Match& held) {
        std::string reason = (held.below ? "it lies inside " : "it is ") + held.name + ", which no removal takes";
        return RemovalTarget::Judgement{Verdict::protectedStructure, std::move(reason), held.name, held.below};
    };
    for (const std::string* spelling : {&target.standard, &target.source}) {
        if (spelling->empty()) continue;
        if (auto held = protectedPlaces->match(*spelling)) return judged(*held);
    }
    if (target.leadsTo) {
        if (auto held = protectedPlaces->match(*target.leadsTo)) return judged(*held);
    }
    const auto& identities = protectedPlaces->identities();
    if (!identities || identities->empty()) return {};
    const std::string& path = target.standard;
    auto onTheWay = firstOnTheWay(path, [&](const struct stat& folder, std::size_t slash) {
        const auto held = identities->matchFolderOnTheWay(folder.st_dev, folder.st_ino, path.substr(slash + 1));
        return held ? std::optional(judged({held->name, true})) : std::nullopt;
    });
    if (onTheWay) return *onTheWay;
    if (target.isDirectory() && target.identity) {
        const auto& item = *target.identity;
        if (auto held = identities->matchItem(static_cast<dev_t>(item.device), static_cast<ino_t>(item.inode))) {
            return judged({held->name, false});
        }
    }
    return {};
}

RemovalTarget::Judgement personalOf(const RemovalTarget& target, const ProtectedPlaces* protectedPlaces,
                                    const Places* places) {
    if (!protectedPlaces || !places || !target.given.starts_with('/') || target.standard.empty()) return {};
    if (isTrashEntry(target, *places)) return {};
    auto judged = [](const std::string& name) {
        return RemovalTarget::Judgement{Verdict::protectedStructure,
                                        "it lies inside " + name + ", which only the user's own choice on the Disk "
                                        "page removes from",
                                        name, true};
    };
    std::vector<const std::string*> spellings{&target.standard, &target.source};
    if (target.leadsTo) spellings.push_back(&*target.leadsTo);
    for (const std::string* spelling : spellings) {
        if (spelling->empty()) continue;
        if (auto held = protectedPlaces->personalFolder(*spelling)) return judged(held->name);
    }
    const auto& identities = protectedPlaces->identities();
    if (!identities || identities->empty()) return {};
    return firstOnTheWay(target.standard, [&](const struct stat& folder, std::size_t) {
               const auto held = identities->matchPersonal(folder.st_dev, folder.st_ino);
               return held ? std::optional(judged(held->name)) : std::nullopt;
           })
        .value_or(RemovalTarget::Judgement{});
}


std::vector<std::string> sandboxFolders(const Places& places) {
    if (places.home().empty() || places.home() == "/") return {};
    return {resolveSymbolicLinks(places.home() + "/.var/app"), resolveSymbolicLinks(places.home() + "/snap")};
}

RemovalTarget::Judgement holdingOf(const RemovalTarget& target, const std::vector<std::string>& kept) {
    if (!target.given.starts_with('/') || target.standard.empty() || !target.isDirectory()) return {};
    std::vector<const std::string*> spellings{&target.standard, &target.source};
    if (target.leadsTo) spellings.push_back(&*target.leadsTo);
    for (const std::string* spelling : spellings) {
        if (spelling->empty()) continue;
        const std::string inside = spelling->ends_with('/') ? *spelling : *spelling + "/";
        for (const auto& folder : kept) {
            struct stat there {};
            if (!folder.starts_with(inside) || ::lstat(folder.c_str(), &there) != 0) continue;
            const std::string name = lastPathComponent(folder);
            return {Verdict::protectedStructure, "it holds " + name + ", which no removal takes", name, false};
        }
    }
    return {};
}

RemovalTarget::Judgement sandboxOf(const RemovalTarget& target, const std::vector<std::string>& folders) {
    if (!target.given.starts_with('/') || target.standard.empty()) return {};
    std::vector<const std::string*> spellings{&target.standard, &target.source};
    if (target.leadsTo) spellings.push_back(&*target.leadsTo);
    for (const auto& folder : folders) {
        const std::string prefix = folder + "/";
        for (const std::string* spelling : spellings) {
            if (!spelling->starts_with(prefix)) continue;
            std::string_view name = std::string_view(*spelling).substr(prefix.size());
            while (name.ends_with('/')) name.remove_suffix(1);
            if (name.empty() || name.find('/') != std::string_view::npos) continue;
            return {Verdict::protectedStructure,
                    "it is the whole sandbox of the app " + std::string(name) +
                        ", which only that app's uninstall or its leftovers, ticked, remove",
                    std::string(name), false};
        }
    }
    return {};
}

}  // namespace vantry::targetVerdicts
