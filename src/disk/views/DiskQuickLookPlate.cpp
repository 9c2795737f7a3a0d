/*
 * Shows the walk's current file in one of two child views, a thumbnail or an archive's contents.
 * present() builds the row, picks the view from the path, retires the other one and reuses a view
 * of the right kind if it is already there. It ends by warming the neighbours' thumbnails for the
 * next step.
 */
#include "disk/views/DiskQuickLookPlate.h"

#include "base/PathText.h"
#include "disk/QuickLookWording.h"
#include "disk/views/DiskQuickLookInside.h"
#include "ui/ArchivePeek.h"
#include "ui/DesignTokens.h"
#include "ui/services/ThumbnailStore.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/FileThumbnail.h"

#include <QVBoxLayout>

namespace vantry {

DiskQuickLookPlate::DiskQuickLookPlate(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Without a record only path, name and artwork are filled in; size and last opening keep their
// defaults, and `reason` is dropped even if given.
DiskFileRow DiskQuickLookPlate::rowFor(const std::string& path, const std::optional<FileCandidate>& file,
                                       const std::optional<std::string>& reason) {
    DiskFileRow::Fields fields;
    if (file) {
        fields.path = file->path;
        fields.name = file->name;
        fields.bytes = file->bytes;
        fields.lastOpened = file->lastOpened;
        fields.artwork = DiskFileRow::Artwork::fileNamed(file->name);
        fields.reason = reason;
    } else {
        fields.path = path;
        fields.name = lastPathComponent(path);
        fields.artwork = DiskFileRow::Artwork::fileNamed(fields.name);
    }
    return DiskFileRow(std::move(fields));
}

void DiskQuickLookPlate::present(const std::optional<std::string>& path, const std::optional<FileCandidate>& file,
                              const std::optional<std::string>& reason, const std::vector<std::string>& neighbours) {
    // The cast holds because the constructor installs a QVBoxLayout and nothing here replaces it.
    auto* column = static_cast<QVBoxLayout*>(layout());
    // No path empties the plate completely, its accessible name included, and warms nothing.
    if (!path) {
        row_.reset();
        ChildSwap::retire(thumbnail_);
        ChildSwap::retire(inside_);
        setAccessibleName({});
        return;
    }
    row_ = rowFor(*path, file, reason);
    // Decided from the path alone, so an archive is recognised even when the scan has no record of
    // it.
    const bool archive = ArchivePeek::format(*path).has_value();
    if (archive) {
        ChildSwap::retire(thumbnail_);
        if (inside_) {
            inside_->setFile(*row_);
        } else {
            inside_ = new DiskQuickLookInside(*row_, false);
            // The stretch of 1 lets the one view present take the plate's whole height.
            column->addWidget(inside_, 1);
        }
    } else {
        ChildSwap::retire(inside_);
        if (thumbnail_) {
            thumbnail_->setPath(*path);
        } else {
            thumbnail_ = new FileThumbnail(*path, kPreviewPoints, FileThumbnail::ContentMode::fit, tokens::surfaceWell);
            column->addWidget(thumbnail_, 1);
        }
    }
    setAccessibleName(QString::fromStdString(QuickLookWording::previewLabel(file)));
    // Points are turned into pixels here: at a device ratio of 2, 256 points become 512 pixels.
    if (!neighbours.empty()) ThumbnailStore::shared().warm(neighbours, kNeighbourPoints * devicePixelRatioF());
}

}  // namespace vantry
