#pragma once

#include "clean/CleanFinding.h"
#include "files/CleanInsideEntries.h"
#include "files/FolderListing.h"
#include "ui/ArchivePeek.h"

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace vantry {

class CommandRunner;

// What the preview of a finding shows inside it.
struct CleanInside {
    struct Folder {
        std::vector<CleanInsideEntry> entries;
        std::optional<std::int64_t> total;  // absent when an entry has no size
        friend bool operator==(const Folder&, const Folder&) = default;
    };
    struct Archive {
        std::vector<CleanInsideEntry> entries;
        std::int64_t count = 0;                // entries in the archive
        std::optional<std::int64_t> unpacked;  // their size unpacked
        std::int64_t leftOut = 0;              // entries the listing did not keep
        friend bool operator==(const Archive&, const Archive&) = default;
    };
    struct Nothing {
        std::string message;
        friend bool operator==(const Nothing&, const Nothing&) = default;
    };
    struct SystemPreview {
        friend bool operator==(const SystemPreview&, const SystemPreview&) = default;
    };
    std::variant<Folder, Archive, Nothing, SystemPreview> value = SystemPreview{};

    friend bool operator==(const CleanInside&, const CleanInside&) = default;
};

// Finding out what lies inside a previewed item: a folder is listed one
// level deep, a zip or tar archive is listed without unpacking, a disk image
// is never mounted, anything else gets the file's own preview. `load` blocks
// (a listing, an archive read of at most 10 s): call it off the main thread.
// The rest is pure.
namespace CleanInsideLoading {

struct Tools {
    // Whether something is at the path, and whether it is a folder (a
    // package or bundle counts as one).
    std::function<std::optional<bool>(const std::string& path)> isDirectory;
    std::function<FolderListing::Listing(const std::string& folder)> list;
};
Tools standardTools();

CleanInside load(const std::string& path, const Tools& tools);

// A folder's listing: "This folder is empty." or the refusal when it holds
// nothing to show, else its entries with the total of their sizes.
CleanInside fromFolder(const FolderListing::Listing& listing);
// An archive's listing, or the refusal's message; a folder entry is sized by
// what the archive holds under it.
CleanInside fromArchive(const std::expected<ArchivePeek::Listing, ArchivePeek::Refusal>& listing);

// "<n> items" with " · <size><suffix>" when the size is known.
std::string summary(std::int64_t count, std::optional<std::int64_t> size, const std::string& suffix = {});

// The preview's where line: the finding's evidence sentence without its
// last period, " · in ", and the folder holding it with "~" for the home.
std::string whereLine(const CleanFinding& finding, const std::string& home);
// The preview's verdict: "Ticked to clean", "Select to clean" or "Not
// offered for cleaning".
std::string verdict(bool selectable, bool ticked);

}  // namespace CleanInsideLoading

}  // namespace vantry
