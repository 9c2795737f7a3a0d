#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// One pinned tile of the dock or panel, as its settings name it.
struct DockTileRef {
    std::optional<std::string> bundleID;
    std::optional<std::string> urlString;
    std::optional<std::string> label;

    friend bool operator==(const DockTileRef&, const DockTileRef&) = default;
};

// An app to look for among the tiles.
struct DockTileTarget {
    std::optional<std::string> bundleID;
    std::string bundlePath;

    friend bool operator==(const DockTileTarget&, const DockTileTarget&) = default;
};

// What removing tiles did.
struct DockTileRemoval {
    int requested = 0;
    int written = 0;
    int verifiedGone = 0;
    bool restarted = false;

    friend bool operator==(const DockTileRemoval&, const DockTileRemoval&) = default;
};

// Whether a tile points at a target: by bundle identifier when both have a
// non-empty one (equal ignoring case; a difference rules the tile out),
// else by its URL's path ("file://" and a host dropped, percent-decoded)
// equal to the bundle path, trailing slashes trimmed on both.
bool tileMatches(const DockTileRef& tile, const DockTileTarget& target);

// The targets some tile matches, in target order, each once.
std::vector<DockTileTarget> pinnedDockTileTargets(const std::vector<DockTileTarget>& targets,
                                                  const std::vector<DockTileRef>& tiles);

// Where the pinned tiles of the dock or panel are read and removed. Called
// off the main thread.
class DockTileStoring {
public:
    virtual ~DockTileStoring() = default;
    virtual std::vector<DockTileRef> pinnedTiles() = 0;
    virtual DockTileRemoval removeTiles(const std::vector<DockTileTarget>& targets) = 0;
};

// The store while the desktop's own panel favourites are not read: no tile
// is pinned, so none is ever removed.
class NoDockTiles final : public DockTileStoring {
public:
    std::vector<DockTileRef> pinnedTiles() override { return {}; }
    DockTileRemoval removeTiles(const std::vector<DockTileTarget>& targets) override {
        return {static_cast<int>(targets.size()), 0, 0, false};
    }
};

}  // namespace vantry
