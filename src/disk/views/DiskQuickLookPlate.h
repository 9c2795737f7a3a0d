#pragma once

#include "disk/DiskFileRow.h"
#include "files/FileCandidate.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

class DiskQuickLookInside;
class FileThumbnail;

// The large preview of the file the walk stands on: its picture at 512
// points, or for an archive what lies inside it (without the identity
// header), filling the plate; nothing without a path. Its neighbours'
// thumbnails are warmed at 256 points so a step finds them ready. Read as
// "Preview of <name>" ("Preview of this file" when the scan does not know it).
class DiskQuickLookPlate : public QWidget {
    Q_OBJECT
public:
    explicit DiskQuickLookPlate(QWidget* parent = nullptr);

    void present(const std::optional<std::string>& path, const std::optional<FileCandidate>& file,
              const std::optional<std::string>& reason, const std::vector<std::string>& neighbours);

    // The row the preview shows, when there is a path.
    const std::optional<DiskFileRow>& row() const { return row_; }
    FileThumbnail* thumbnail() const { return thumbnail_; }
    DiskQuickLookInside* inside() const { return inside_; }

    // The row the plate previews: the scan's record, else the path alone.
    static DiskFileRow rowFor(const std::string& path, const std::optional<FileCandidate>& file,
                              const std::optional<std::string>& reason);

    static constexpr int kPreviewPoints = 512;
    static constexpr int kNeighbourPoints = 256;

private:
    std::optional<DiskFileRow> row_;
    FileThumbnail* thumbnail_ = nullptr;
    DiskQuickLookInside* inside_ = nullptr;
};

}  // namespace vantry
