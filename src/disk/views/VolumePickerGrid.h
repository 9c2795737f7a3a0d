#pragma once

#include "model/DiskVolume.h"
#include "disk/VolumePickerWording.h"

#include <QPointer>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QGridLayout;
class QScrollArea;
class QVBoxLayout;

namespace vantry {

class CardSurface;
class DiskScanState;
class DiskServicing;
class VolumeRow;
class VolumeTile;

// The mounted volumes to choose from, read from the disk scan state: up to
// eight as tiles in a grid of min(4, n) columns of 176 (16 apart), nine or
// more as rows in a list of at most 560 × 340 on a card. The chosen volume
// is marked; choosing a tile or row asks the disk service to choose it, a
// removable volume's eject asks it to eject (never offered for the volume
// holding the root or the home). Tiles come in and go with a fade and a
// scale from 0.88, rows with a fade. Arrow keys move the focus between the
// tiles or rows. The disk service comes from the environment's services;
// without them nothing is chosen or ejected.
class VolumePickerGrid : public QWidget {
    Q_OBJECT
public:
    explicit VolumePickerGrid(DiskScanState& scan, QWidget* parent = nullptr);

    const VolumePickerLayout& pickerLayout() const { return layout_; }
    // The tiles (tile layout) or rows (row layout) in picker order.
    std::vector<VolumeTile*> tiles() const;
    std::vector<VolumeRow*> rows() const;

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void rebuildTiles(bool animated);
    void rebuildRows(bool animated);
    void applySelection();
    void applyEjectWaits();
    DiskServicing* service() const;
    std::function<void()> selectAction(const DiskVolume& volume);
    std::function<void()> ejectAction(const DiskVolume& volume);
    void moveFocus(QWidget* from, int key);

    DiskScanState& scan_;
    VolumePickerLayout layout_;
    std::vector<DiskVolume> shown_;
    QWidget* tileArea_;
    QGridLayout* grid_;
    QScrollArea* list_ = nullptr;
    CardSurface* listCard_ = nullptr;
    std::map<std::string, QPointer<VolumeTile>> tileByID_;
    std::vector<QPointer<VolumeTile>> tileOrder_;
    std::vector<QPointer<VolumeRow>> rowOrder_;
};

}  // namespace vantry
