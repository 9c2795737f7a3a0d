#include "leftovers/LeftoverVocabulary.h"

namespace vantry {

std::string_view relativePath(LeftoverRoot root) {
    switch (root) {
        case LeftoverRoot::applicationSupport: return "Library/Application Support";
        case LeftoverRoot::caches: return "Library/Caches";
        case LeftoverRoot::containers: return "Library/Containers";
        case LeftoverRoot::groupContainers: return "Library/Group Containers";
        case LeftoverRoot::preferences: return "Library/Preferences";
        case LeftoverRoot::savedApplicationState: return "Library/Saved Application State";
        case LeftoverRoot::applicationScripts: return "Library/Application Scripts";
        case LeftoverRoot::httpStorages: return "Library/HTTPStorages";
        case LeftoverRoot::webKit: return "Library/WebKit";
        case LeftoverRoot::logs: return "Library/Logs";
    }
    return {};
}

const std::set<LeftoverVeto>& allLeftoverVetoesInForce() {
    // Built once; a function-local static is initialised thread-safely.
    static const std::set<LeftoverVeto> all = [] {
        std::set<LeftoverVeto> vetoes;
        for (std::size_t i = 0; i < RawNames<LeftoverVeto>::names.size(); ++i) vetoes.insert(static_cast<LeftoverVeto>(i));
        return vetoes;
    }();
    return all;
}

LeftoverPackageSystem packageSystemOf(LeftoverRoot root, std::string_view path) {
    if (root != LeftoverRoot::containers) return LeftoverPackageSystem::home;
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return LeftoverPackageSystem::home;
    const std::string_view folder = path.substr(0, slash);
    if (folder.ends_with("/.var/app")) return LeftoverPackageSystem::flatpak;
    if (folder.ends_with("/snap")) return LeftoverPackageSystem::snap;
    return LeftoverPackageSystem::home;
}

bool LeftoverItem::isWatched() const {
    const auto* attributed = verdict.attributed();
    return attributed && std::holds_alternative<LeftoverProof::Ledger>(attributed->proof.value);
}

int LeftoverItem::proofClass() const {
    const auto* attributed = verdict.attributed();
    if (!attributed) return 2;
    return attributed->proof.isFirm() ? 0 : 1;
}

bool LeftoverItem::isSharedUmbrella() const {
    const auto* attributed = verdict.attributed();
    return attributed && attributed->proof.isSharedUmbrella();
}

bool LeftoverItem::isSandboxData() const {
    return isInContainers() || id.find("/.var/app/") != std::string::npos;
}

const std::string& LeftoverItem::title() const {
    if (const auto* attributed = verdict.attributed()) return attributed->owner.name;
    if (const auto* kept = verdict.keptForNow()) return kept->owner->name;
    return name;
}

}  // namespace vantry
