#include "clean/CleanInsideLoading.h"

#include "clean/CleanReviewWording.h"
#include "clean/CleanWording.h"
#include "model/BTMItem.h"

#include <sys/stat.h>

#include <algorithm>

namespace vantry::CleanInsideLoading {

namespace {

using CleanReviewWording::size;

std::string lastComponent(std::string_view name) {
    if (name.ends_with('/')) name.remove_suffix(1);
    const auto slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

}  // namespace

Tools standardTools() {
    Tools tools;
    tools.isDirectory = [](const std::string& path) -> std::optional<bool> {
        struct stat status {};
        if (::stat(path.c_str(), &status) != 0) return std::nullopt;
        return S_ISDIR(status.st_mode);
    };
    tools.list = [](const std::string& folder) { return FolderListing::list(folder); };
    return tools;
}

CleanInside fromFolder(const FolderListing::Listing& listing) {
    if (listing.entries.empty()) {
        return {CleanInside::Nothing{listing.rootUnreadable ? "Your computer won't allow a look inside this one."
                                                            : "This folder is empty."}};
    }
    CleanInside::Folder folder;
    std::int64_t total = 0;
    bool everySize = true;
    for (const auto& entry : listing.entries) {
        folder.entries.push_back({entry.path, entry.name, entry.bytes, entry.isDirectory, std::nullopt, entry.path});
        if (entry.bytes) {
            total += *entry.bytes;
        } else {
            everySize = false;
        }
    }
    if (everySize) folder.total = total;
    return {std::move(folder)};
}

CleanInside fromArchive(const std::expected<ArchivePeek::Listing, ArchivePeek::Refusal>& listing) {
    if (!listing) return {CleanInside::Nothing{std::string(userMessage(listing.error()))}};
    const auto& listed = listing->entries;
    std::vector<const ArchivePeek::Entry*> shown;
    for (const auto& entry : listed) {
        if (entry.name.find('/') == std::string::npos || entry.name.ends_with('/')) shown.push_back(&entry);
    }
    if (shown.empty()) {
        for (const auto& entry : listed) shown.push_back(&entry);
    }
    CleanInside::Archive archive;
    for (const ArchivePeek::Entry* entry : shown) {
        // A folder entry of its own weighs nothing: it shows what the archive holds under it.
        CleanInsideEntry made{entry->name, lastComponent(entry->name), entry->inside ? entry->inside : entry->bytes,
                              entry->name.ends_with('/'), std::nullopt, std::nullopt};
        if (made.isDirectory) {
            made.childCount = static_cast<int>(std::count_if(listed.begin(), listed.end(), [&](const auto& other) {
                return other.name != entry->name && other.name.starts_with(entry->name);
            }));
        }
        archive.entries.push_back(std::move(made));
    }
    archive.count = listing->totalEntries;
    archive.unpacked = listing->uncompressedBytes;
    archive.leftOut = std::max<std::int64_t>(listing->totalEntries - static_cast<std::int64_t>(listed.size()), 0);
    return {std::move(archive)};
}

CleanInside load(const std::string& path, const Tools& tools) {
    const std::optional<bool> directory = tools.isDirectory ? tools.isDirectory(path) : std::nullopt;
    if (directory == true) return fromFolder(tools.list ? tools.list(path) : FolderListing::list(path));
    const auto format = ArchivePeek::format(path);
    if (!format) return {CleanInside::SystemPreview{}};
    switch (*format) {
        case ArchivePeek::Format::diskImage:
            return {CleanInside::Nothing{std::string(userMessage(ArchivePeek::Refusal::wouldHaveToMount))}};
        case ArchivePeek::Format::zip: return fromArchive(ArchivePeek::listZip(path));
        case ArchivePeek::Format::tar: return fromArchive(ArchivePeek::listTar(path));
    }
    return {CleanInside::SystemPreview{}};
}

std::string summary(std::int64_t count, std::optional<std::int64_t> bytes, const std::string& suffix) {
    if (!bytes) return CleanInsideEntries::itemCount(count);
    return CleanInsideEntries::itemCount(count) + " · " + size(*bytes) + suffix;
}

std::string whereLine(const CleanFinding& finding, const std::string& home) {
    std::string reason = plainReason(finding.evidence);
    if (reason.ends_with('.')) reason.pop_back();
    std::string folder;
    if (const auto slash = finding.path.rfind('/'); slash != std::string::npos) {
        folder = slash == 0 ? "/" : finding.path.substr(0, slash);
    }
    return reason + " · in " + abbreviatingHome(folder, home);
}

std::string verdict(bool selectable, bool ticked) {
    if (!selectable) return "Not offered for cleaning";
    return ticked ? "Ticked to clean" : "Select to clean";
}

}  // namespace vantry::CleanInsideLoading
