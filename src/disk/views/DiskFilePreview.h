#pragma once

#include "disk/DiskFileRow.h"
#include "ui/Color.h"

#include <QWidget>

#include <string>
#include <vector>

namespace vantry {

class FileThumbnail;
class ThumbnailStore;

// One file of a disk list shown large: its thumbnail asked for at 512
// points and fitted (the nearest size held, else the type icon, until it
// comes). Each time it arrives at a file it has the store prepare the
// thumbnails of `neighbours` at half that edge, nearest first, so stepping
// on shows a picture at once; the same file with other neighbours prepares
// nothing. Sets no accessible name of its own: its host names it.
class DiskFilePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr double kEdge = 512;
    static constexpr double kNeighbourEdge = 256;

    DiskFilePreview(DiskFileRow row, std::vector<std::string> neighbours, Color background, QWidget* parent = nullptr,
                    ThumbnailStore* store = nullptr);

    const DiskFileRow& row() const { return row_; }
    void setRow(DiskFileRow row, std::vector<std::string> neighbours);
    FileThumbnail* thumbnail() const { return thumbnail_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void arrive();

    DiskFileRow row_;
    std::vector<std::string> neighbours_;
    ThumbnailStore& store_;
    FileThumbnail* thumbnail_;
    bool arrived_ = false;
};

}  // namespace vantry
