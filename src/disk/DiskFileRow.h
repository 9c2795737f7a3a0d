#pragma once

#include "base/Dates.h"
#include "base/HashCombine.h"
#include "model/LastOpened.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vantry {

// One row of a disk file list, made for display: besides the file's facts it
// carries its name and reason already folded for search and sort and the text
// spoken for it, so a list never folds a string again. `path` identifies it.
// Copies share one body until one of them is changed, so a list banded or
// sorted again moves no text.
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
        // The name folded for search, when the caller has it already.
        std::optional<std::string> searchKey;

        friend bool operator==(const Fields&, const Fields&) = default;
    };

    // Folds the name and the reason and composes the spoken label.
    explicit DiskFileRow(Fields fields);

    const std::string& path() const { return body_->facts.path; }
    const std::string& name() const { return body_->facts.name; }
    std::int64_t bytes() const { return body_->facts.bytes; }
    bool sizeIsUnknown() const { return body_->facts.sizeIsUnknown; }
    const LastOpened& lastOpened() const { return body_->facts.lastOpened; }
    const std::optional<Date>& created() const { return body_->facts.created; }
    const Artwork& artwork() const { return body_->facts.artwork; }
    const std::optional<std::string>& subtitle() const { return body_->facts.subtitle; }
    const std::optional<std::string>& reason() const { return body_->facts.reason; }
    const std::optional<std::string>& explanation() const { return body_->facts.explanation; }
    bool needsYou() const { return body_->facts.needsYou; }
    bool isFolder() const { return body_->facts.isFolder; }
    const std::optional<int>& useCount() const { return body_->facts.useCount; }
    bool reasonIsOnTheHeading() const { return body_->reasonIsOnTheHeading; }
    // The reason folded, or "" without one.
    const std::string& sortReason() const { return body_->sortReason; }
    // The name folded: what the list search matches and the name column sorts.
    const std::string& searchKey() const { return body_->searchKey; }
    const std::string& accessibilityLabel() const { return body_->accessibilityLabel; }

    // The last-opened column's date: the opening, or the distant past when the
    // file was never opened or not measured.
    Date lastOpenedSortDate() const;

    // The size and its measured state keep the spoken label in step.
    void setBytes(std::int64_t bytes);
    void setSizeIsUnknown(bool unknown);
    // Refolds the sort reason and recomposes the label.
    void setReason(std::optional<std::string> reason);
    void setIsFolder(bool isFolder);
    void setReasonIsOnTheHeading(bool onHeading);

    // "<name>, <reason>, <size>" ("size not measured" while unmeasured).
    void composeAccessibilityLabel();

    // Moves copy the body's pointer, so a moved-from row still reads.
    DiskFileRow(const DiskFileRow&) = default;
    DiskFileRow& operator=(const DiskFileRow&) = default;

    friend bool operator==(const DiskFileRow& a, const DiskFileRow& b) {
        return a.body_ == b.body_ || *a.body_ == *b.body_;
    }

private:
    struct Body {
        // What the builder gave (its search key taken below), then what is worked out from it.
        Fields facts;
        bool reasonIsOnTheHeading = false;
        std::string sortReason;
        std::string searchKey;
        std::string accessibilityLabel;

        friend bool operator==(const Body&, const Body&) = default;
    };

    // The body to change: this row's own, copied first while others share it.
    Body& own();

    std::shared_ptr<Body> body_;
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
