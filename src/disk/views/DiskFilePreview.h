#pragma once

#include "disk/DiskFileRow.h"
#include "base/SchedulerTimers.h"
#include "ui/Color.h"

#include <QWidget>

#include <chrono>
#include <string>
#include <vector>

namespace vantry {

class FileThumbnail;
class QuickLookPreview;
class ThumbnailStore;

// One file of a disk list shown large: its thumbnail asked for at 512
// points and fitted (the nearest size held, else the type icon, until it
// comes). Each time it arrives at a file it has the store prepare the
// thumbnails of `neighbours` at half that edge, nearest first, so stepping
// on shows a picture at once; the same file with other neighbours prepares
// nothing. After 150 ms on one file the live preview of it is made over the
// thumbnail, unseen until it reports ready; then it covers the thumbnail.
// Moving on hides the live layer at once, and a file only passed through
// never gets one. Sets no accessible name of its own: its host names it.
class DiskFilePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr double kEdge = 512;
    static constexpr double kNeighbourEdge = 256;
    static constexpr std::chrono::milliseconds kSettle{150};

    DiskFilePreview(DiskFileRow row, std::vector<std::string> neighbours, Color background, QWidget* parent = nullptr,
                    ThumbnailStore* store = nullptr);
    ~DiskFilePreview() override;

    const DiskFileRow& row() const { return row_; }
    void setRow(DiskFileRow row, std::vector<std::string> neighbours);
    FileThumbnail* thumbnail() const { return thumbnail_; }
    // The live layer of the file come to rest on, and whether it covers the thumbnail.
    QuickLookPreview* live() const { return live_; }
    bool isLiveReady() const { return liveReady_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void arrive();
    void settle(const std::string& path);
    void setLiveReady(bool ready);

    DiskFileRow row_;
    std::vector<std::string> neighbours_;
    ThumbnailStore& store_;
    FileThumbnail* thumbnail_;
    bool arrived_ = false;
    QuickLookPreview* live_ = nullptr;
    bool liveReady_ = false;
    SchedulerTimers::Handle settling_ = 0;
};

}  // namespace vantry
