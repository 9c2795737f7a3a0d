#pragma once

#include "disk/QuickLookWording.h"
#include "disk/views/DiskQuickLookMoves.h"
#include "files/FileCandidate.h"
#include "files/FileReviewWalk.h"
#include "ui/views/AccessibleControl.h"

#include <QRectF>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class DiskQuickLookHeader;
class DiskQuickLookPlate;
class DiskQuickLookSelectionPanel;
class DiskQuickLookTray;
class DiskScanState;
class DiskServicing;
class FinderPathBar;
class KeyCapButton;
class KeyCommandMonitor;
class NavArrow;
class QuickLookCloseButton;
class QuickLookProgressBar;
class QuickLookStatusLine;
class QuickLookUtilityBar;
enum class KeyCommand;

// The full-window walk through a review's files, one at a time: a progress
// bar, the stage (the large preview with Keep above, Select below and the
// arrows at its sides, the file's header and its path), the tray of picked
// files, Show in Files / Open / Review, and the position with Space ▸ Close.
// It reads `DiskScanState.quickLook` and changes it, and the selection,
// only through the disk service (nothing when the environment has none).
// It removes nothing: a selected file only joins the selection.
//
// Every step and verdict goes through its moves' `move`: the leaving direction
// flashes for 200 ms after the last move, a selected file flies into the
// tray (not under Reduce Motion), a verdict goes on the window's undo stack
// ("Undo Keep File") and is announced once the tray shows it. Keys: ← →
// step, ↑ keeps, ↓ and Backspace select, Space and Escape close (or fold the
// open selection panel); Ctrl+R shows the file in Files, Ctrl+O opens it (a
// program is revealed instead). Its verdicts leave the undo stack when it goes.
class DiskQuickLookModal : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    using Scheduler = DiskQuickLookMoves::Scheduler;

    explicit DiskQuickLookModal(DiskScanState& scan, QWidget* parent = nullptr, Scheduler scheduler = {});
    ~DiskQuickLookModal() override;

    // The walk as the modal reads it.
    std::optional<std::string> currentPath() const;
    std::optional<FileCandidate> candidate(const std::string& path) const;
    std::optional<std::string> reason(const std::string& path) const;
    std::optional<QuickLookElsewhere> elsewhere(const std::string& path) const;
    std::string displayName(const std::string& path) const;

    void rebuildLookups();
    void refreshTray();
    void collapseTray();
    void setTrayExpanded(bool expanded);
    // Ends the walk (the verdicts stay in the selection).
    void endWalk();
    void jump(const std::string& path);
    void revealCurrent();
    void openCurrent();
    void review();
    void stepWalk(int offset);
    // Whether Open may hand the file to its default application: never a
    // program, script, AppImage or desktop entry, which Open reveals instead.
    static bool opensWithItsApp(const std::string& path);

    bool handleKey(KeyCommand command);
    void recordVerdict(FileReviewWalk::Verdict verdict);

    // Every step and verdict goes through the moves.
    DiskQuickLookMoves& moves() const { return *moves_; }

    // View state, for the parts and for tests.
    bool trayExpanded() const { return trayExpanded_; }
    const std::vector<FileCandidate>& trayFiles() const { return trayFiles_; }
    QRectF previewFrame() const { return previewFrame_; }
    QRectF trayFrame() const { return trayFrame_; }
    std::size_t lookupCount() const { return measured_.size(); }

    QWidget* stage() const { return stage_; }
    DiskQuickLookPlate* plate() const { return plate_; }
    DiskQuickLookHeader* header() const { return header_; }
    FinderPathBar* pathBar() const { return pathBar_; }
    NavArrow* previousArrow() const { return previous_; }
    NavArrow* nextArrow() const { return next_; }
    KeyCapButton* keepButton() const { return keep_; }
    KeyCapButton* selectButton() const { return select_; }
    DiskQuickLookTray* tray() const { return tray_; }
    DiskQuickLookSelectionPanel* selectionPanel() const { return panel_; }
    // Whether the panel is (or is coming) over the stage.
    bool selectionPanelShown() const { return panelShown_; }
    QuickLookUtilityBar* utilityBar() const { return utility_; }
    QuickLookStatusLine* statusLine() const { return status_; }
    QuickLookProgressBar* progressBar() const { return progress_; }
    QuickLookCloseButton* closeButton() const { return close_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Dialog; }
    bool exposesChildren() const override { return true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    DiskServicing* service() const;
    bool reduceMotion() const;
    void walkChanged();
    void historyChanged();
    void refreshStage();
    void measureFrames();
    void placeOverlays();

    DiskScanState& scan_;
    std::map<std::string, FileCandidate> measured_;
    std::map<std::string, std::string> reasons_;
    std::map<std::string, QuickLookElsewhere> elsewhere_;
    bool trayExpanded_ = false;
    std::vector<FileCandidate> trayFiles_;
    QRectF previewFrame_;
    QRectF trayFrame_;
    std::size_t historyLength_ = 0;
    bool panelShown_ = false;

    QWidget* column_ = nullptr;
    QuickLookProgressBar* progress_ = nullptr;
    QWidget* stage_ = nullptr;
    QWidget* previewArea_ = nullptr;
    DiskQuickLookPlate* plate_ = nullptr;
    DiskQuickLookHeader* header_ = nullptr;
    FinderPathBar* pathBar_ = nullptr;
    NavArrow* previous_ = nullptr;
    NavArrow* next_ = nullptr;
    KeyCapButton* keep_ = nullptr;
    KeyCapButton* select_ = nullptr;
    DiskQuickLookTray* tray_ = nullptr;
    QuickLookUtilityBar* utility_ = nullptr;
    QuickLookStatusLine* status_ = nullptr;
    QuickLookCloseButton* close_ = nullptr;
    DiskQuickLookSelectionPanel* panel_ = nullptr;
    std::unique_ptr<DiskQuickLookMoves> moves_;
    KeyCommandMonitor* keys_ = nullptr;
};

}  // namespace vantry
