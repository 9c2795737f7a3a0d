#pragma once

#include "base/Dates.h"
#include "base/HashCombine.h"
#include "model/LastOpened.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vantry {

// One row of a disk file list, made for display: besides the file's facts it
// carries its name and reason already folded for search and sort and the text
// spoken for it, so a list never folds a string again. `path` identifies it.
class DiskFileRow {
public:
    // How the row's icon is drawn.
    class Artwork {
    public:
        enum class Kind { fileNamed, cacheOwner, folder };

        static Artwork fileNamed(std::string name) { return Artwork(Kind::fileNamed, std::move(name)); }
        static Artwork cacheOwner(std::string bundleID) { return Artwork(Kind::cacheOwner, std::move(bundleID)); }
        static Artwork folder() { return Artwork(Kind::folder, {}); }

        Kind kind() const { return kind_; }
        // The file name, or the bundle identifier of the app whose cache the row is.
        const std::string& payload() const { return payload_; }

        friend bool operator==(const Artwork&, const Artwork&) = default;

    private:
        Artwork(Kind kind, std::string payload) : kind_(kind), payload_(std::move(payload)) {}

        Kind kind_;
        std::string payload_;
    };

    // What a builder fills in.
    struct Fields {
        std::string path;
        std::string name;
        std::int64_t bytes = 0;
        bool sizeIsUnknown = false;
        LastOpened lastOpened = LastOpened::unmeasured();
        std::optional<Date> created;
        Artwork artwork = Artwork::folder();
        std::optional<std::string> subtitle;
        std::optional<std::string> reason;
        std::optional<std::string> explanation;
        bool needsYou = false;
        bool isFolder = false;
        std::optional<int> useCount;
    };

    // Folds the name and the reason and composes the spoken label.
    explicit DiskFileRow(Fields fields);

    const std::string& path() const { return path_; }
    const std::string& name() const { return name_; }
    std::int64_t bytes() const { return bytes_; }
    bool sizeIsUnknown() const { return sizeIsUnknown_; }
    const LastOpened& lastOpened() const { return lastOpened_; }
    const std::optional<Date>& created() const { return created_; }
    const Artwork& artwork() const { return artwork_; }
    const std::optional<std::string>& subtitle() const { return subtitle_; }
    const std::optional<std::string>& reason() const { return reason_; }
    const std::optional<std::string>& explanation() const { return explanation_; }
    bool needsYou() const { return needsYou_; }
    bool isFolder() const { return isFolder_; }
    const std::optional<int>& useCount() const { return useCount_; }
    bool reasonIsOnTheHeading() const { return reasonIsOnTheHeading_; }
    // The reason folded, or "" without one.
    const std::string& sortReason() const { return sortReason_; }
    // The name folded: what the list search matches and the name column sorts.
    const std::string& searchKey() const { return searchKey_; }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }

    // The last-opened column's date: the opening, or the distant past when the
    // file was never opened or not measured.
    Date lastOpenedSortDate() const;

    // The size and its measured state keep the spoken label in step.
    void setBytes(std::int64_t bytes);
    void setSizeIsUnknown(bool unknown);
    // Refolds the sort reason and recomposes the label.
    void setReason(std::optional<std::string> reason);
    void setIsFolder(bool isFolder) { isFolder_ = isFolder; }
    void setReasonIsOnTheHeading(bool onHeading) { reasonIsOnTheHeading_ = onHeading; }

    // "<name>, <reason>, <size>" ("size not measured" while unmeasured).
    void composeAccessibilityLabel();

    friend bool operator==(const DiskFileRow&, const DiskFileRow&) = default;

private:
    std::string path_;
    std::string name_;
    std::int64_t bytes_ = 0;
    bool sizeIsUnknown_ = false;
    LastOpened lastOpened_ = LastOpened::unmeasured();
    std::optional<Date> created_;
    Artwork artwork_ = Artwork::folder();
    std::optional<std::string> subtitle_;
    std::optional<std::string> reason_;
    std::optional<std::string> explanation_;
    bool needsYou_ = false;
    bool isFolder_ = false;
    std::optional<int> useCount_;
    bool reasonIsOnTheHeading_ = false;
    std::string sortReason_;
    std::string searchKey_;
    std::string accessibilityLabel_;
};

}  // namespace vantry

template <>
struct std::hash<vantry::DiskFileRow> {
    std::size_t operator()(const vantry::DiskFileRow& row) const {
        std::size_t seed = 0;
        auto optional = [&seed](const auto& value) {
            vantry::hashInto(seed, value.has_value());
            if (value) vantry::hashInto(seed, *value);
        };
        vantry::hashInto(seed, row.path());
        vantry::hashInto(seed, row.name());
        vantry::hashInto(seed, row.bytes());
        vantry::hashInto(seed, row.sizeIsUnknown());
        vantry::hashInto(seed, row.lastOpened());
        optional(row.created());
        vantry::hashInto(seed, static_cast<int>(row.artwork().kind()));
        vantry::hashInto(seed, row.artwork().payload());
        optional(row.subtitle());
        optional(row.reason());
        optional(row.explanation());
        vantry::hashInto(seed, row.needsYou());
        vantry::hashInto(seed, row.isFolder());
        optional(row.useCount());
        vantry::hashInto(seed, row.reasonIsOnTheHeading());
        vantry::hashInto(seed, row.sortReason());
        vantry::hashInto(seed, row.searchKey());
        vantry::hashInto(seed, row.accessibilityLabel());
        return seed;
    }
};
