#pragma once

#include "disk/DiskFileSection.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vantry {

// One resolution of the file browser as its presentations share it: the
// ordered sections, every shown path in display order, and where each path
// first stands. Made once off the main thread and then only read, so a
// presentation takes it in without copying or indexing a row.
class DiskShownRows {
public:
    struct Place {
        int section = 0;
        int row = 0;
        friend bool operator==(const Place&, const Place&) = default;
    };

    static std::shared_ptr<const DiskShownRows> make(std::vector<DiskFileSection> sections,
                                                      std::vector<std::string> paths);
    // No sections, no paths.
    static const std::shared_ptr<const DiskShownRows>& none();

    DiskShownRows(const DiskShownRows&) = delete;
    DiskShownRows& operator=(const DiskShownRows&) = delete;

    const std::vector<DiskFileSection>& sections() const { return sections_; }
    const std::vector<std::string>& paths() const { return paths_; }

    // The display position of the path's first row (sections in order, rows
    // in order), or none when no shown row has it.
    std::optional<std::size_t> positionOf(std::string_view path) const;
    bool contains(std::string_view path) const { return positions_.contains(path); }
    // Every display position of the path, in order (a path may stand in two sections).
    std::vector<std::size_t> positionsOf(std::string_view path) const;
    // The section and row at a display position (below the path count).
    Place placeAt(std::size_t position) const;
    const DiskFileRow& rowAt(std::size_t position) const;
    // The first row with this path, or null.
    const DiskFileRow* rowFor(std::string_view path) const;
    // The display position of a section's first row.
    std::size_t sectionStart(int section) const { return starts_[static_cast<std::size_t>(section)]; }

    // Whether any row has a subtitle, and whether any row or section has a
    // reason: the list sizes its rows and its reason column by them.
    bool anySubtitle() const { return anySubtitle_; }
    bool anyReason() const { return anyReason_; }

private:
    DiskShownRows(std::vector<DiskFileSection> sections, std::vector<std::string> paths);

    std::vector<DiskFileSection> sections_;
    std::vector<std::string> paths_;
    std::vector<std::size_t> starts_;
    // Keys view the strings of paths_, which never move.
    std::unordered_map<std::string_view, std::size_t> positions_;
    std::unordered_multimap<std::string_view, std::size_t> repeats_;
    bool anySubtitle_ = false;
    bool anyReason_ = false;
};

}  // namespace vantry
