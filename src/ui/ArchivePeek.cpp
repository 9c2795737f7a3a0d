#include "ui/ArchivePeek.h"

#include "base/Text.h"
#include "base/TextCase.h"
#include "platform/ArchiveModule.h"
#include "platform/Log.h"
#include "platform/QuietFile.h"

#include <limits>

namespace vantry {

namespace {

constexpr std::string_view kBlanks = " \t";

// A hostile archive must not overflow the sum.
std::int64_t saturatingAdd(std::int64_t total, std::int64_t bytes) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(total, bytes, &sum)) return sum;
    return bytes > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

class ListingBuilder {
public:
    explicit ListingBuilder(ArchiveFormat format) : format_(format) {}

    void add(const ArchiveItem& item) {
        const auto trimmed = trimmedView(item.name, kBlanks);
        if (trimmed.empty()) return;
        std::string name(trimmed);
        std::optional<std::int64_t> bytes = item.bytes;
        if (item.type == ArchiveItem::Type::device) bytes.reset();
        // A zip keeps a link as a file holding its target, and counts that.
        if (format_ == ArchiveFormat::zip && item.type == ArchiveItem::Type::symlink) {
            bytes = static_cast<std::int64_t>(item.linkTarget.size());
        }
        if (format_ == ArchiveFormat::tar && item.type == ArchiveItem::Type::symlink) {
            name += " -> " + std::string(item.linkTarget);
        } else if (format_ == ArchiveFormat::tar && item.type == ArchiveItem::Type::hardlink) {
            name += " link to " + std::string(item.linkTarget);
        }
        ++listing_.totalEntries;
        total_ = saturatingAdd(total_, bytes.value_or(0));
        // Whatever lies under a kept folder counts towards it, to the archive's
        // last entry: only 40 are kept, but a folder holds all of its own.
        for (const std::size_t index : keptFolders_) {
            ArchivePeek::Entry& folder = listing_.entries[index];
            if (isUnder(name, folder.name)) folder.inside = saturatingAdd(*folder.inside, bytes.value_or(0));
        }
        if (listing_.entries.size() >= ArchivePeek::kMaxEntries) return;
        ArchivePeek::Entry entry{std::move(name), bytes, std::nullopt};
        if (entry.name.ends_with('/')) {
            // Its entries listed before it are among the kept ones.
            std::int64_t inside = 0;
            for (const auto& kept : listing_.entries) {
                if (isUnder(kept.name, entry.name)) inside = saturatingAdd(inside, kept.bytes.value_or(0));
            }
            entry.inside = inside;
            keptFolders_.push_back(listing_.entries.size());
        }
        listing_.entries.push_back(std::move(entry));
    }

    std::expected<ArchivePeek::Listing, ArchivePeek::Refusal> finish() && {
        if (listing_.totalEntries == 0) return std::unexpected(ArchivePeek::Refusal::unreadable);
        listing_.uncompressedBytes = total_;
        return std::move(listing_);
    }

private:
    static bool isUnder(std::string_view name, std::string_view folder) {
        return name.size() > folder.size() && name.starts_with(folder);
    }

    ArchiveFormat format_;
    ArchivePeek::Listing listing_;
    std::vector<std::size_t> keptFolders_;  // indexes of the kept entries that are folders
    std::int64_t total_ = 0;
};

std::expected<ArchivePeek::Listing, ArchivePeek::Refusal> listArchive(const std::string& path, ArchiveFormat format) {
    const Log log("disk");
    if (path.empty()) return std::unexpected(ArchivePeek::Refusal::unreadable);
    const QuietFile file(path);
    if (!file.isOpen()) {
        log.info("an archive could not be opened to be listed: errno {}", pub(file.error()));
        return std::unexpected(ArchivePeek::Refusal::unreadable);
    }
    const ArchiveModule* module = archiveModule();
    if (!module) return std::unexpected(ArchivePeek::Refusal::unreadable);
    ListingBuilder builder(format);
    const auto deadline = std::chrono::steady_clock::now() + ArchivePeek::kTimeLimit;
    const bool complete = module->listItems(
        file.fd(), format, deadline,
        [](void* context, const ArchiveItem& item) { static_cast<ListingBuilder*>(context)->add(item); }, &builder);
    if (!complete) {
        log.error("a {} archive could not be read to its end", pub(format == ArchiveFormat::zip ? "zip" : "tar"));
        return std::unexpected(ArchivePeek::Refusal::unreadable);
    }
    return std::move(builder).finish();
}

}  // namespace

std::optional<ArchivePeek::Format> ArchivePeek::format(std::string_view path) {
    auto slash = path.rfind('/');
    const std::string name = lowercased(slash == std::string_view::npos ? path : path.substr(slash + 1));
    const auto endsWithAny = [&](std::initializer_list<std::string_view> suffixes) {
        for (auto suffix : suffixes) {
            if (name.ends_with(suffix)) return true;
        }
        return false;
    };
    if (endsWithAny({".zip", ".ipa", ".jar"})) return Format::zip;
    if (endsWithAny({".dmg", ".sparseimage", ".sparsebundle"})) return Format::diskImage;
    if (endsWithAny({".tar", ".tar.gz", ".tgz", ".tar.bz2", ".tbz", ".tar.xz", ".txz"})) return Format::tar;
    return std::nullopt;
}

std::expected<ArchivePeek::Listing, ArchivePeek::Refusal> ArchivePeek::listZip(const std::string& path) {
    return listArchive(path, ArchiveFormat::zip);
}

std::expected<ArchivePeek::Listing, ArchivePeek::Refusal> ArchivePeek::listTar(const std::string& path) {
    return listArchive(path, ArchiveFormat::tar);
}

std::string_view userMessage(ArchivePeek::Refusal refusal) {
    switch (refusal) {
        case ArchivePeek::Refusal::notAnArchive: return "This isn't an archive Vantry can look inside.";
        case ArchivePeek::Refusal::wouldHaveToMount:
            return "Looking inside a disk image means mounting it, which Vantry won't do on its own.";
        case ArchivePeek::Refusal::unreadable: return "This archive couldn't be read.";
    }
    return "This archive couldn't be read.";
}

}  // namespace vantry
