#pragma once

#include "devices/DevicesPageLists.h"
#include "model/BluetoothDevice.h"
#include "model/MountedVolume.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/RescanButton.h"
#include "ui/views/SegmentBar.h"

#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include <optional>
#include <set>
#include <string>

class QAbstractButton;
class QVBoxLayout;

namespace vantry {

class ClearScrollArea;
class DevicesState;
class FloatingActionBar;
class KitText;

// The Devices page: the paired Bluetooth devices with their batteries, and
// the mounted volumes with Eject. One search text for both tabs; rows are
// ticked by a click, and the ticked devices are forgotten from the floating
// bar. A refused eject lists who holds the volume, each with Quit. The page
// only shows and asks; the devices service does the work.
class DesktopDevicesView : public QWidget {
    Q_OBJECT
public:
    explicit DesktopDevicesView(DevicesState& state, std::string home, QWidget* parent = nullptr);

    DevicesSubTab tab() const { return tab_; }
    void setTab(DevicesSubTab tab);
    const QString& query() const { return query_; }
    void setQuery(const QString& query);
    BTSort sort() const { return sort_; }
    bool sortAscending() const { return sortAsc_; }
    void setSort(BTSort sort, bool ascending);
    const std::set<std::string>& selected() const { return selected_; }
    void toggleSelection(const BluetoothDevice& device);
    void deselectAll();

    // The requests the rows make; each opens its confirmation.
    void askToForget(const BluetoothDevice& device);
    void askToForgetSelected();
    void askToQuit(const VolumeBlocker& blocker);
    void eject(const MountedVolume& volume);
    void copyAddress(const BluetoothDevice& device);

    std::vector<BluetoothDevice> selectedDevices() const;
    int bottomInset() const;
    QString subtitle() const;
    FloatingActionBar* selectionBar() const { return bar_; }
    QToolButton* sortButton() const { return sortButton_; }
    QMenu* sortMenu() const { return sortMenu_; }
    RescanButton* rescanButton() const { return rescan_; }
    ConfirmationDialog* confirmation() const { return dialog_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyChrome();
    void rebuild();
    void refreshBar();
    void placeBar();
    void refreshSortMenu();
    void scan();
    QWidget* bluetoothSection();
    QWidget* volumesSection();

    DevicesState& state_;
    std::string home_;
    DevicesSubTab tab_ = DevicesSubTab::bluetooth;
    BTSort sort_ = BTSort::status;
    bool sortAsc_ = false;
    QString query_;
    std::set<std::string> selected_;
    QPointer<ConfirmationDialog> dialog_;

    ClearScrollArea* scroll_;
    FloatingActionBar* bar_;
    KitText* barCount_ = nullptr;
    QAbstractButton* barForget_ = nullptr;
    QPointer<SegmentBar<DevicesSubTab>> subTabs_;
    QPointer<QToolButton> sortButton_;
    QPointer<QMenu> sortMenu_;
    QPointer<RescanButton> rescan_;
};

}  // namespace vantry
