#pragma once

#include "disk/RemovalProgress.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace vantry {

class DiskScanState;
class OutlineButton;
class HeroReadout;
class KitText;
class PrimaryPillButton;

// Whether the run is still going: items left that were neither removed,
// failed nor found already gone, and not stopped.
bool removalRunning(const RemovalProgress& progress);

// "<size> deleted".
QString removalHeadline(std::int64_t bytes);
// What a finished run did, sentence by sentence: the files removed, those
// already gone (never counted as freed), where a stop left the rest, the
// failures with the helper hint, the undecided files left alone.
QString removalDetail(const RemovalProgress& result, int keptCount, bool helperApproved);
// Whether more permission would reach the failed paths: the shared rule of
// what the helper may remove as a system cache decides.
QString helperHint(const std::vector<std::string>& failures, bool helperApproved);
// "<available> available[ · <sum> deleted since <month>]".
QString removalFooter(const DiskScanState& scan);

// The Disk page while a deletion runs: the disk, "Deleting N files", the
// size deleted so far with "removed of total", a bar, the path being
// deleted (not under Reduce Motion), Stop, and the note that nothing goes to
// the Trash. Redrawn from each progress record the router hands it.
class DiskRemovingView : public QWidget {
    Q_OBJECT
public:
    DiskRemovingView(const DiskScanState& scan, std::function<void()> onStop, QWidget* parent = nullptr);

    void setProgress(const RemovalProgress& progress);
    static QString pathLine(const std::string& currentPath);

    KitText* title() const { return title_; }
    KitText* pathText() const { return path_; }
    OutlineButton* stopButton() const { return stop_; }

private:
    const DiskScanState& scan_;
    KitText* title_;
    HeroReadout* hero_;
    KitText* count_;
    QWidget* bar_;
    KitText* path_;
    OutlineButton* stop_;
    RemovalProgress progress_;
};

// The Disk page after a deletion: the disk with a check, "<size> deleted",
// what happened to every file, Done (also on Return) and the free space
// now. When shown, the headline takes the focus and the whole result is
// announced.
class DiskFreedView : public QWidget {
    Q_OBJECT
public:
    DiskFreedView(const DiskScanState& scan, RemovalProgress result, bool helperApproved, std::function<void()> onDone,
                  QWidget* parent = nullptr);

    QWidget* headline() const { return headline_; }
    KitText* detail() const { return detail_; }
    KitText* footer() const { return footer_; }
    PrimaryPillButton* doneButton() const { return done_; }
    QString announcement() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    RemovalProgress result_;
    QWidget* headline_;
    KitText* detail_;
    KitText* footer_;
    KitText* announcer_;
    PrimaryPillButton* done_;
    bool announced_ = false;
};

}  // namespace vantry
