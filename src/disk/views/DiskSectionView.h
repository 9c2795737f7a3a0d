#pragma once

#include "disk/DiskRoute.h"
#include "disk/views/DiskAllFilesView.h"
#include "platform/MountTableWatch.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QStackedWidget;

namespace vantry {

class ClearScrollArea;
class DiskHomeView;
class DiskScanState;
class DiskServicing;
class KitText;
class PowerState;
class PrimaryPillButton;

// The screens the Disk page's root can show.
enum class DiskRootScreen { removing, freed, picker, failed, scan, home };

// What a scan that failed leaves on the Disk page: "The scan couldn't
// finish", the failure's own sentence under it, and "Try Again".
class DiskScanFailureView : public QWidget {
    Q_OBJECT
public:
    DiskScanFailureView(const std::string& message, std::function<void()> onRetry, QWidget* parent = nullptr);

    KitText* message() const { return message_; }
    PrimaryPillButton* retryButton() const { return retry_; }

private:
    KitText* message_;
    PrimaryPillButton* retry_;
};

// The whole Disk page of the main window. From the disk scan state alone it
// chooses what fills the root: a deletion running, what it freed, the disk
// picker while it is asked for, what a failed scan said, the scan stage
// before, during or after a scan without a result, and the home of a
// finished scan. A change of screen replaces the content (cross-faded, at
// once under Reduce Motion).
//
// Over the root it keeps a stack of routes to deeper screens, pushed by the
// home; the toolbar's back and forward walk it (then the window's own
// history takes over), and a deletion that starts clears it so the
// removal shows. A route whose screen is not there is never offered.
// Whenever a disk is mounted or unmounted it asks the disk service (from
// the environment's services) to list the volumes again; it starts no scan
// and deletes nothing itself.
class DiskSectionView : public QWidget {
    Q_OBJECT
public:
    // `power`, when given, tells the freed screen whether the helper is approved.
    explicit DiskSectionView(DiskScanState& scan, const PowerState* power = nullptr, QWidget* parent = nullptr);
    // `waitingUpdateBytes` tells the home what the updates waiting need to
    // download, which a disk short of space names.
    DiskSectionView(DiskScanState& scan, const PowerState* power,
                    std::function<std::optional<std::int64_t>()> waitingUpdateBytes, QWidget* parent = nullptr);

    // The first that holds: a running removal; a finished or stopped one;
    // the picker while `showingPicker`; the failure when the scan failed;
    // the scan stage while idle or scanning; the home when ready or stopped
    // with a ledger; else the scan stage.
    static DiskRootScreen rootScreen(const DiskScanState& scan);
    // Whether a route has a screen here.
    static bool hasDestination(const DiskRoute& route);
    // The toolbar's title for a pushed screen, and the forward button's.
    static QString titleOf(const DiskRoute& route);

    DiskRootScreen shownScreen() const { return shown_; }
    QWidget* rootContent() const { return content_; }
    DiskHomeView* home() const;

    const std::vector<DiskRoute>& routes() const { return route_; }
    const std::vector<DiskRoute>& forwardRoutes() const { return forward_; }
    // The screen on top (the root content when no route is pushed).
    QWidget* topScreen() const;
    void push(const DiskRoute& route);
    // What the All Files page's "+" and "Save This Search" open; unset, they do nothing.
    void setOpenNewScan(DiskAllFilesView::NewScanOpener opener) { openNewScan_ = std::move(opener); }
    void pop();
    void goForward();

protected:
    bool event(QEvent* event) override;

private:
    void refresh();
    void removalChanged();
    QWidget* makeScreen(DiskRootScreen screen);
    QWidget* makeDestination(const DiskRoute& route, QString& title);
    void applyChrome();
    void writeHistory();
    DiskServicing* service() const;

    DiskScanState& scan_;
    const PowerState* power_;
    std::function<std::optional<std::int64_t>()> waitingUpdateBytes_;
    QStackedWidget* stack_;
    ClearScrollArea* scroll_;
    DiskRootScreen shown_ = DiskRootScreen::scan;
    QPointer<QWidget> content_;
    std::vector<DiskRoute> route_;
    std::vector<DiskRoute> forward_;
    std::vector<QString> routeTitles_;
    std::optional<int> removalTotal_;
    bool writingHistory_ = false;
    MountTableWatch mounts_;
    DiskAllFilesView::NewScanOpener openNewScan_;
};

}  // namespace vantry
