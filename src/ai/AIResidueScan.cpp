/*
 * Builds one report in three passes: the known tool folders under home, then application-data
 * folders matched to installed AI applications, then a fixed table of shared caches. Each pass
 * appends to `items_` and records the folders it has taken in `covered_`, so a folder reached
 * twice is listed once, under the tool that reached it first. Entries of a tool folder are
 * classified by name, and configuration and small entries are summed into one item. The result is
 * then filtered, sorted by size and moved into the report, which leaves both members empty for the
 * next run.
 */
#include "ai/AIResidueScan.h"

#include "ai/AIToolFolders.h"
#include "base/TextCase.h"
#include "files/DirectorySizer.h"
#include "model/SignerIdentity.h"
#include "platform/PlaceFitness.h"
#include "platform/Places.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>

namespace vantry {
namespace {

namespace fs = std::filesystem;

// Purely lexical: "/a/./b/" becomes "/a/b", and links are not resolved. The trailing slash has to
// go because these strings are the keys of `covered_` and the item ids; with it, one folder would
// count as two. A lone "/" is kept.
std::string standardized(const std::string& path) {
    std::string out = fs::path(path).lexically_normal().string();
    while (out.size() > 1 && out.ends_with('/')) out.pop_back();
    return out;
}

std::string joined(const std::string& folder, std::string_view name) {
    std::string out = folder;
    if (!out.ends_with('/')) out += '/';
    return out + std::string(name);
}

// Looks at the name itself, so a link whose target is gone still exists.
bool exists(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0;
}

// Follows links, unlike `exists`: a link to a folder counts as a folder, a dangling one does not.
bool isFolder(const std::string& path) {
    struct stat info{};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// First-level names; empty when the folder cannot be listed.
std::optional<std::vector<std::string>> listing(const std::string& folder) {
    std::error_code error;
    fs::directory_iterator it(folder, error);
    if (error) return std::nullopt;
    std::vector<std::string> names;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        // A failure partway keeps the names read so far; only a folder that cannot be opened gives
        // nullopt.
        if (error) break;
        names.push_back(it->path().filename().string());
    }
    return names;
}

// An unmeasurable folder counts as 0 bytes, which both callers drop as nothing to list.
std::int64_t folderBytes(const std::string& path, const ScanScope& scope) {
    const auto reach = DirectorySizer::reach(path, scope, ScanBeacon::currentHand());
    return reach ? reach->bytes : 0;
}

std::string baseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// Compared whole with the lower-cased entry name, so new rows must be lower case; "Sessions"
// matches, "old-sessions" does not.
constexpr std::array kTranscriptNames{"projects", "sessions", "history", "chats", "conversations", "transcripts"};
constexpr std::array kModelNames{"models", "hub", "blobs", "weights"};

}  // namespace

AIResidueScan::AIResidueScan(const Places& places, std::vector<DesktopEntry> applications, ScanScope scope)
    : places_(places), applications_(std::move(applications)), scope_(scope) {}

// The order of the tests decides: cache signs come first, so "sessions-cache" is a reclaimable
// cache and not a transcript. Whatever no test recognises falls to config, whose review action
// keeps it from getting an item of its own.
AIResidueScan::Classification AIResidueScan::classify(std::string_view name, std::string_view path,
                                                      std::string_view toolFolder) {
    const std::string lowName = lowercased(name);
    std::string_view below = path;
    if (below.starts_with(toolFolder)) below.remove_prefix(toolFolder.size());
    const std::string lowBelow = lowercased(below);
    if (lowName.find("cache") != std::string::npos || lowName.starts_with('_') ||
        lowBelow.find("/cache") != std::string::npos)
        return {AIResidueKind::caches, AIResidueAction::reclaim, "cache — regenerates on demand"};
    if (std::ranges::find(kTranscriptNames, lowName) != kTranscriptNames.end() || lowName.ends_with(".jsonl"))
        return {AIResidueKind::transcripts, AIResidueAction::archive, "session transcripts"};
    if (std::ranges::find(kModelNames, lowName) != kModelNames.end() || lowName.ends_with(".gguf") ||
        lowName.ends_with(".safetensors"))
        return {AIResidueKind::models, AIResidueAction::manage, "local model weights"};
    return {AIResidueKind::config, AIResidueAction::review, "config"};
}

std::string AIResidueScan::vendorOfSupportFolder(std::string_view name) const {
    const auto& products = SignerIdentity::aiProductNames();
    for (const DesktopEntry& app : applications_) {
        // Exact and case-sensitive; applications that are not AI products are passed over before
        // any folder name is compared.
        if (std::ranges::find(products, app.name) == products.end()) continue;
        std::string id = app.id;
        // Drops the 8 characters of ".desktop", so a folder may match the id with or without the
        // suffix.
        if (id.ends_with(".desktop")) id.resize(id.size() - 8);
        const std::string program = baseName(DesktopApplications::execProgram(app.exec));
        if (name == id || name == app.id || name == app.name || name == lowercased(app.name) ||
            (!program.empty() && name == program))
            return app.name;
    }
    return {};
}

void AIResidueScan::sweepToolFolder(const std::string& path, const std::string& tool) {
    const std::string folder = standardized(path);
    if (covered_.contains(folder) || !exists(path)) return;
    // Marked before listing, so even a folder that yields no item is not swept again under another
    // tool's name.
    covered_.insert(folder);
    std::int64_t small = 0;
    for (const std::string& name : listing(path).value_or(std::vector<std::string>{})) {
        const std::string entry = joined(path, name);
        std::int64_t size = 0;
        if (isFolder(entry)) {
            size = folderBytes(entry, scope_);
        } else {
            // The entry's own size: a link is never followed to what it names.
            struct stat info{};
            if (::lstat(entry.c_str(), &info) == 0) size = info.st_size;
        }
        if (size < 1) continue;
        Classification kind = classify(name, entry, path);
        // Transcripts are listed whatever their size: their section is the way to the browser.
        const bool minor = size < kSmallEntryBytes && kind.kind != AIResidueKind::transcripts;
        // Configuration is folded in at any size. Otherwise an entry of 10,485,759 bytes is folded
        // and one of 10,485,760 gets its own item.
        if (kind.action == AIResidueAction::review || minor) {
            small += size;
            continue;
        }
        items_.push_back({standardized(entry), tool, entry, kind.kind, kind.action, size, std::move(kind.detail)});
    }
    // This item's path is the whole tool folder, but its size counts only the folded entries, so
    // it can be far smaller than the folder.
    if (small >= 1)
        items_.push_back({folder, tool, path, AIResidueKind::config, AIResidueAction::review, small,
                          "config + small data"});
}

// The cache becomes a single item with no small-size threshold: one byte is enough. The path is
// marked as covered only once it has a size, and the check is for that exact path, not for folders
// above or below it.
void AIResidueScan::addSharedCache(const std::string& path, const std::string& tool, const std::string& detail) {
    const std::string id = standardized(path);
    if (covered_.contains(id) || !exists(path)) return;
    const std::int64_t size = folderBytes(path, scope_);
    if (size < 1) return;
    covered_.insert(id);
    items_.push_back({id, tool, path, AIResidueKind::caches, AIResidueAction::reclaim, size, detail});
}

AIResidueReport AIResidueScan::scan() {
    // `sweepToolFolder` is public and may have left items behind; a run starts from nothing.
    items_.clear();
    covered_.clear();
    const std::string& home = places_.home();
    for (const AIToolFolder& folder : aiToolFolders(home)) sweepToolFolder(folder.path, folder.tool);

    for (const std::string& support : places_.paths(Place::userApplicationSupport)) {
        // Tested before the listing, so a place outside the scope is not even opened.
        if (!scope_.readsOtherAppData && ScanScope::isOtherAppData(support, home)) continue;
        const auto names = listing(support);
        if (!names) continue;
        for (const std::string& name : *names) {
            const std::string product = vendorOfSupportFolder(name);
            if (!product.empty()) sweepToolFolder(joined(support, name), product);
        }
    }

    struct SharedCache {
        const char* tool;
        const char* underHome;
        const char* underCaches;  // the same folder below the user's cache places
        const char* detail;
    };
    static constexpr std::array kSharedCaches{
        SharedCache{"npx", ".npm/_npx", nullptr, "one-off MCP-server installs"},
        SharedCache{"uv", ".cache/uv", "uv", "Python AI-tool cache"},
        SharedCache{"Playwright", nullptr, "ms-playwright", "browser-automation browsers"},
        SharedCache{"Puppeteer", ".cache/puppeteer", "puppeteer", "browser-automation browser"},
        SharedCache{"Hugging Face", ".cache/huggingface", "huggingface", "downloaded model cache"},
    };
    for (const SharedCache& cache : kSharedCaches) {
        // A ".cache" row is the cache home's, below, and only where that is fit.
        const std::string_view underHome = cache.underHome ? cache.underHome : "";
        // Only the npx row passes here; the ".cache/" rows are reached through their `underCaches`
        // name in the loop below.
        if (!underHome.empty() && !underHome.starts_with(".cache/")) {
            addSharedCache(joined(home, underHome), cache.tool, cache.detail);
        }
        // ~/Library/Caches is named only where the table names it.
        if (cache.underCaches)
            for (const std::string& caches : cache.underHome ? places_.counterparts(Place::userCaches)
                                                             : places_.paths(Place::userCaches))
                addSharedCache(joined(caches, cache.underCaches), cache.tool, cache.detail);
    }

    // A work tree or a user folder is never residue, whatever tool's folder holds it.
    std::erase_if(items_, [&](const AIResidueItem& item) { return neverACache(places_, item.path).has_value(); });
    // Stable, so items of equal size stay in the order the passes found them.
    std::ranges::stable_sort(items_, std::greater<>{}, &AIResidueItem::sizeBytes);
    AIResidueReport report{std::move(items_), std::chrono::system_clock::now()};
    // A moved-from vector has no guaranteed content, so it is cleared explicitly.
    items_.clear();
    covered_.clear();
    return report;
}

}  // namespace vantry
