#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One record of what a removal took, whichever page made it, so every
// reading that covers those places follows it without a new look.
struct RemovalNotice {
    struct Item {
        std::string path;
        // What the item held where it lay (each object once), and what of
        // that left the disk with it (nothing where its data keeps a name
        // elsewhere, or while it lies in the Trash).
        std::int64_t bytes = 0;
        std::int64_t freedBytes = 0;
        friend bool operator==(const Item&, const Item&) = default;
    };

    // The page that removed it ("disk", "clean", "trash", ...): a page does
    // not follow its own notice, it has already applied it.
    std::string source;
    std::vector<Item> items;

    std::int64_t freedBytes() const {
        std::int64_t total = 0;
        for (const auto& item : items) total += item.freedBytes;
        return total;
    }
    // Whether `path` went: it, or a folder above it, is an item.
    bool took(std::string_view path) const {
        for (const auto& item : items) {
            if (item.path == path || isBelow(path, item.path)) return true;
        }
        return false;
    }
    // What the items strictly below `folder` held there; an item inside
    // another item is counted with it.
    std::int64_t bytesBelow(std::string_view folder) const {
        std::int64_t total = 0;
        for (const auto& item : items) {
            if (!isBelow(item.path, folder)) continue;
            bool nested = false;
            for (const auto& other : items) nested = nested || (&other != &item && isBelow(item.path, other.path));
            if (!nested) total += item.bytes;
        }
        return total;
    }

    friend bool operator==(const RemovalNotice&, const RemovalNotice&) = default;

private:
    // `path` lies strictly below `folder`.
    static bool isBelow(std::string_view path, std::string_view folder) {
        if (folder.empty() || path.size() <= folder.size() || !path.starts_with(folder)) return false;
        return folder.back() == '/' || path[folder.size()] == '/';
    }
};

}  // namespace vantry
