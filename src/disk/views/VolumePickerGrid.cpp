/*
 * Shows the scan state's volumes as tiles or as list rows and keeps them in step with its signals.
 * A change of volumes runs refresh, which picks the layout, rebuilds the tiles or rows and then
 * puts selection and eject waits back on them. Tiles are kept by volume id and reused while their
 * volume is unchanged; rows are made anew each time. Clicks go out to the disk service through
 * closures, and the result comes back through the scan state. An event filter on each tile and row
 * turns arrow keys into focus moves.
 */
#include "disk/views/VolumePickerGrid.h"

#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/VolumeTile.h"
#include "model/services/AppServices.h"
#include "ui/DesignTokens.h"
#include "ui/views/CardSurface.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionTransition.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace vantry {

namespace {

constexpr AnimationSpec kListSpring = AnimationSpec::spring(0.45, 0.9);

Transition tileTransition() { return Transition::scaled(0.88).combined(Transition::fade()); }

// Decision: only a removable volume is ejected from the picker, and never
// the one holding the root or the home.
bool offersEject(const DiskVolume& volume) {
    return volume.role == VolumeRole::removable && volume.mountPath != "/";
}

}  // namespace

// The tile area is declared before the grid layout in the class, and members are initialised in
// that order, so the layout gets a finished parent. The last call fills the picker by hand, as the
// signals report only later changes.
VolumePickerGrid::VolumePickerGrid(DiskScanState& scan, QWidget* parent)
    : QWidget(parent), scan_(scan), tileArea_(new QWidget(this)), grid_(new QGridLayout(tileArea_)) {
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(VolumePickerLayout::kTileSpacing);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(tileArea_, 0, Qt::AlignHCenter | Qt::AlignTop);
    connect(&scan_, &DiskScanState::volumesChanged, this, &VolumePickerGrid::refresh);
    connect(&scan_, &DiskScanState::ejectWaitsChanged, this, &VolumePickerGrid::applyEjectWaits);
    layout_ = VolumePickerLayout::forCount(scan_.volumes().size());
    refresh();
}

// Looked up at each call and not stored, so a click uses the services the environment holds at
// that moment. The result may be null, and callers test it.
DiskServicing* VolumePickerGrid::service() const {
    const AppServices* services = KitEnvironment::of(this).services;
    return services ? services->disk : nullptr;
}

// The closure holds a copy of the volume, so it stays valid when the scan state replaces its list.
std::function<void()> VolumePickerGrid::selectAction(const DiskVolume& volume) {
    return [this, volume] {
        if (DiskServicing* disk = service()) disk->selectVolume(volume);
    };
}

// An empty function stands for a volume that cannot be ejected from here.
std::function<void()> VolumePickerGrid::ejectAction(const DiskVolume& volume) {
    if (!offersEject(volume)) return {};
    return [this, volume] {
        if (DiskServicing* disk = service()) disk->ejectVolume(volume);
    };
}

// The entries are guarded pointers that turn null when a tile is deleted, and those are left out.
// In the row layout the list is empty.
std::vector<VolumeTile*> VolumePickerGrid::tiles() const {
    std::vector<VolumeTile*> out;
    for (const auto& tile : tileOrder_)
        if (tile) out.push_back(tile);
    return out;
}

std::vector<VolumeRow*> VolumePickerGrid::rows() const {
    std::vector<VolumeRow*> out;
    for (const auto& row : rowOrder_)
        if (row) out.push_back(row);
    return out;
}

void VolumePickerGrid::refresh() {
    const std::vector<DiskVolume>& volumes = scan_.volumes();
    // Also true after the list has run empty, so the next volumes appear without motion. It keeps
    // an empty list from taking the early return as well.
    const bool firstShow = shown_.empty() && tileOrder_.empty() && rowOrder_.empty();
    // With the same volumes the existing tiles stay, and only the mark of the chosen one is
    // renewed.
    if (volumes == shown_ && !firstShow) {
        applySelection();
        return;
    }
    const VolumePickerLayout next = VolumePickerLayout::forCount(volumes.size());
    const bool modeChanged = next.rows != layout_.rows;
    layout_ = next;
    // Going from eight volumes to nine, only the ninth row fades in, because rows are compared
    // with the volumes shown before. Going back, no tile is on record and all eight would count as
    // new, so a change of layout turns tile motion off.
    if (layout_.rows) {
        rebuildRows(!firstShow);
    } else {
        rebuildTiles(!firstShow && !modeChanged);
    }
    // Set only after the rebuild, since rebuildRows reads the previous volumes from it.
    shown_ = volumes;
    applySelection();
    // New tiles and rows are built without a wait, so a running eject has to be put back on them.
    applyEjectWaits();
    updateGeometry();
}

void VolumePickerGrid::rebuildTiles(bool animated) {
    // The scroll area and the rows live inside the card, so their pointers are dropped together
    // with it. moveFocus relies on a null list_ in the tile layout.
    if (listCard_) {
        listCard_->deleteLater();
        listCard_ = nullptr;
        list_ = nullptr;
        rowOrder_.clear();
    }
    tileArea_->show();
    const std::vector<DiskVolume>& volumes = scan_.volumes();
    const auto selected = scan_.selectedVolume();
    std::set<std::string> kept;
    for (const auto& volume : volumes) kept.insert(volume.id);
    // The volumes that went leave from where they stood.
    for (auto& [id, tile] : tileByID_) {
        if (!tile || kept.contains(id)) continue;
        // A leaving tile is out of the grid but still a child of the tile area, so it can play its
        // exit there. It is deleted when the motion ends, or straight away without motion.
        grid_->removeWidget(tile);
        VolumeTile* leaving = tile;
        if (animated) {
            MotionTransition::remove(leaving, tileTransition(), kListSpring, [leaving] { leaving->deleteLater(); });
        } else {
            leaving->deleteLater();
        }
    }
    std::map<std::string, QPointer<VolumeTile>> byID;
    // Deleting what takeAt returns frees the layout item and not its widget, so kept tiles survive
    // and are added again at their new cells.
    tileOrder_.clear();
    while (grid_->count() > 0) delete grid_->takeAt(0);
    for (std::size_t index = 0; index < volumes.size(); ++index) {
        const DiskVolume& volume = volumes[index];
        VolumeTile* tile = nullptr;
        auto existing = tileByID_.find(volume.id);
        const bool known = existing != tileByID_.end() && existing->second;
        // The whole volume is compared, not just its id, so a change in any compared field gives a
        // new tile. That tile takes the old one's place without the entrance motion.
        if (known && existing->second->volume() == volume) {
            tile = existing->second;
        } else {
            // New figures replace the tile in place; a new volume comes in.
            if (known) existing->second->deleteLater();
            const bool isSelected = selected && selected->id == volume.id;
            tile = new VolumeTile(volume, isSelected, selectAction(volume), ejectAction(volume), tileArea_);
            tile->installEventFilter(this);
            if (animated && !known) MotionTransition::insert(tile, tileTransition(), kListSpring);
        }
        byID[volume.id] = tile;
        tileOrder_.push_back(tile);
        // Fills row by row: with four columns, index 5 goes to column 1 of row 1.
        const int column = static_cast<int>(index) % layout_.columns;
        const int row = static_cast<int>(index) / layout_.columns;
        grid_->addWidget(tile, row, column, Qt::AlignCenter);
    }
    // Volumes that went drop out of the map here, so a tile still playing its exit is no longer
    // found.
    tileByID_ = std::move(byID);
    // Rounds up: five volumes in four columns give (5 + 4 - 1) / 4 = 2 rows, and so two tile edges
    // plus one gap in height. Zero rows are handled apart, as the formula would give minus one
    // gap.
    const int rows = volumes.empty() ? 0 : static_cast<int>((volumes.size() + layout_.columns - 1) / layout_.columns);
    const int height = rows == 0 ? 0 : rows * VolumeTile::kEdge + (rows - 1) * VolumePickerLayout::kTileSpacing;
    tileArea_->setFixedSize(layout_.gridWidth, height);
}

void VolumePickerGrid::rebuildRows(bool animated) {
    std::set<std::string> before;
    // The ids shown before this rebuild. Every row is built anew, so this is how a volume that
    // just arrived is told from one that was there.
    for (const auto& volume : shown_) before.insert(volume.id);
    for (auto& [id, tile] : tileByID_)
        ChildSwap::retire(tile);
    tileByID_.clear();
    tileOrder_.clear();
    while (grid_->count() > 0) delete grid_->takeAt(0);
    // The empty tile area stays in the column above the card, so it is shrunk and hidden to take
    // no room.
    tileArea_->setFixedSize(0, 0);
    tileArea_->hide();
    ChildSwap::retire(listCard_);
    rowOrder_.clear();

    const std::vector<DiskVolume>& volumes = scan_.volumes();
    const auto selected = scan_.selectedVolume();
    listCard_ = new CardSurface(18, std::nullopt, this);
    list_ = new ClearScrollArea(listCard_);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    listCard_->contentLayout()->addWidget(list_);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (std::size_t index = 0; index < volumes.size(); ++index) {
        const DiskVolume& volume = volumes[index];
        if (index > 0) column->addWidget(new Hairline(Color(tokens::hairline).opacity(0.5)));
        const bool isSelected = selected && selected->id == volume.id;
        auto* row = new VolumeRow(volume, isSelected, selectAction(volume), ejectAction(volume));
        row->installEventFilter(this);
        if (animated && !before.contains(volume.id)) MotionTransition::insert(row, Transition::fade(), kListSpring);
        rowOrder_.push_back(row);
        column->addWidget(row);
    }
    column->addStretch(1);
    // The scroll area takes ownership of the content widget, which has no parent until now.
    list_->setWidget(content);
    // A short list makes the card only as tall as its rows; a longer one stops at the list height
    // and scrolls.
    const int height = std::min(content->sizeHint().height(), VolumePickerLayout::kListHeight);
    listCard_->setFixedSize(VolumePickerLayout::kListWidth, height);
    // The cast relies on the constructor having installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addWidget(listCard_, 0, Qt::AlignHCenter | Qt::AlignTop);
}

// A volume without an entry gets nullopt, which clears a wait that has ended. Both loops can run
// in either layout, as the list not in use is empty.
void VolumePickerGrid::applyEjectWaits() {
    const auto& waits = scan_.ejectWaits();
    const auto waitingOf = [&](const DiskVolume& volume) -> std::optional<std::string> {
        const auto found = waits.find(volume.id);
        if (found == waits.end()) return std::nullopt;
        return found->second;
    };
    for (VolumeTile* tile : tiles()) tile->setEjectWaiting(waitingOf(tile->volume()));
    for (VolumeRow* row : rows()) row->setEjectWaiting(waitingOf(row->volume()));
}

void VolumePickerGrid::applySelection() {
    const auto selected = scan_.selectedVolume();
    // Matched by id alone, so the mark holds even if the selected copy has other figures than the
    // one on the tile.
    const auto isChosen = [&](const DiskVolume& volume) { return selected && selected->id == volume.id; };
    for (VolumeTile* tile : tiles()) tile->setSelected(isChosen(tile->volume()));
    for (VolumeRow* row : rows()) row->setSelected(isChosen(row->volume()));
}

QSize VolumePickerGrid::sizeHint() const {
    if (layout_.rows && listCard_) return listCard_->size();
    return tileArea_->size();
}

// The filter is installed only on tiles and rows, so the watched object is a widget. Arrow keys
// are consumed even when the focus cannot move, so they do nothing else there.
bool VolumePickerGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
            moveFocus(static_cast<QWidget*>(watched), key);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Treats tiles or rows as one list and walks it by a fixed step. With six tiles in four columns,
// Down from index 1 reaches 5, Right from 3 goes on to 4 in the next row, and Down from 3 would
// reach 7, so the focus stays.
void VolumePickerGrid::moveFocus(QWidget* from, int key) {
    std::vector<QWidget*> items;
    for (VolumeTile* tile : tiles()) items.push_back(tile);
    for (VolumeRow* row : rows()) items.push_back(row);
    const auto at = std::find(items.begin(), items.end(), from);
    if (at == items.end()) return;
    const int columns = layout_.rows ? 1 : layout_.columns;
    int step = 0;
    switch (key) {
        case Qt::Key_Left: step = layout_.rows ? 0 : -1; break;
        case Qt::Key_Right: step = layout_.rows ? 0 : 1; break;
        case Qt::Key_Up: step = -columns; break;
        case Qt::Key_Down: step = columns; break;
        default: break;
    }
    // Left and Right do nothing in the list. The loop also needs a step other than zero to get
    // anywhere.
    if (step == 0) return;
    // The next tile that takes the focus that way; the refused ones are passed over.
    for (int index = static_cast<int>(at - items.begin()) + step; index >= 0 && index < static_cast<int>(items.size());
         index += step) {
        if (items[index]->focusPolicy() == Qt::NoFocus) continue;
        items[index]->setFocus(Qt::TabFocusReason);
        // In the list the newly focused row may be scrolled out of sight, so it is brought into
        // view.
        if (list_) list_->ensureWidgetVisible(items[index]);
        return;
    }
}

}  // namespace vantry
