#pragma once

#include "disk/DiskAllGrouping.h"
#include "disk/DiskAllPool.h"
#include "disk/DiskFileListPreparation.h"
#include "disk/DiskRoute.h"
#include "disk/Scan.h"
#include "disk/ScanRail.h"
#include "disk/views/DiskRoutedPage.h"
#include "disk/views/DiskSearchTokens.h"
#include "ui/ColumnWidth.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QStackedLayout;

namespace vantry {

class ContentUnavailableView;
class DiskBrowseControls;
class DiskFileBrowser;
class DiskScanRail;
class DiskScanState;
class DiskServicing;
class PaneSplitter;

// The All Files page: the scan rail (a place and any ticked questions), a
// splitter, and the file browser listing every pooled file that answers the
// rail in the bands of the chosen grouping. The pool is rebuilt off the
// main thread when the scan's results or the scan book change, the
// composition when the pool, the grouping or the rail selection change; a
// result whose key is no longer current is dropped. The toolbar carries the
// summary, "Group by", "Save This Search", the browse controls, the info
// panel toggle and a search field showing the ticked questions as tokens.
// Actions go to the disk service of the environment, and do nothing without one.
class DiskAllFilesView : public QWidget, public DiskRoutedPage {
    Q_OBJECT
public:
    // Opens the new-scan sheet, blank or with the scan to start from; the
    // sheet hands a finished scan to `onAdd`.
    using NewScanOpener =
        std::function<void(QWidget* page, const std::optional<Scan>& prefill, std::function<void(const Scan&)> onAdd)>;

    static inline const ColumnWidth kRailColumn{"diskScanRailWidth", 240, 312, 420};

    DiskAllFilesView(DiskScanState& scan, DiskAllLens lens, std::function<void(const std::string&)> onOpenFolder = {},
                     NewScanOpener openNewScan = {}, QWidget* parent = nullptr);
    ~DiskAllFilesView() override;

    const DiskAllPool& pool() const { return *pool_; }
    int poolRevision() const { return poolRevision_; }
    // Whether a pool is being built off the main thread now.
    bool buildingPool() const { return runningPool_.has_value(); }
    const DiskAllComposition& composed() const { return composed_; }
    bool hasComposed() const { return hasComposed_; }
    int compositionsApplied() const { return compositionsApplied_; }
    DiskAllGrouping grouping() const { return grouping_; }
    const ScanSelection& railSelection() const { return railSelection_; }
    // The rail's width as kept; it shows narrower, down to its least, while
    // the browser beside it would otherwise go below its own least.
    double railWidth() const { return railWidth_; }
    // As narrow as the rail at its least beside the browser at its least.
    QSize minimumSizeHint() const override;
    bool showsInspector() const { return showsInspector_; }

    void setGrouping(DiskAllGrouping grouping);
    void setRailSelection(ScanSelection selection);
    void setShowsInspector(bool shows);
    void setQuery(const std::string& query);
    // The sheet's onAdd: keeps the scan and makes it the one ticked question.
    void addSavedScan(const Scan& scan);
    // "Save This Search": opens the sheet with the savable scan, when there is one.
    void saveThisSearch();
    // The rail's "+": opens a blank sheet.
    void createScan();
    // The rail's value menu: records the dial setting with the built-in value as baseline.
    void adjustBuiltInScan(const Scan& scan, const ScanValue& value);

    // The scan "Save This Search" would save; none hides the button.
    std::optional<Scan> savableScan() const;
    DiskAllPool::Key makePoolKey() const;

    // "<n> items · <size>[ · <size> not listed]".
    std::string summaryLine() const;
    std::optional<std::string> pageTitle() const override;
    // What the empty list says: the symbol, the title and the sentence.
    struct EmptyWording {
        std::string symbol;
        QString title;
        QString description;
    };
    static EmptyWording emptyWording(bool poolIsEmpty, DiskAllLens lens);
    // "Group by" titles in picker order.
    static QString groupingTitle(DiskAllGrouping grouping);

    DiskScanRail* rail() const { return rail_; }
    DiskFileBrowser* browser() const { return browser_; }
    PaneSplitter* splitter() const { return splitter_; }
    ContentUnavailableView* emptyState() const { return empty_; }
    // The toolbar's parts as last applied; null before.
    DiskSearchTokens* searchField() const { return search_; }

    void applyChrome(QWidget* host) override;

signals:
    void chromeChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DiskServicing* service() const;
    void showRailWidth();
    void rebuildPool();
    void recompose();
    void applyPool(std::shared_ptr<const DiskAllPool> pool);
    void applyComposition(DiskAllComposition composition);
    void refreshEmptyState();
    void selectionMoved();

    DiskScanState& scan_;
    DiskAllLens lens_;
    std::function<void(const std::string&)> onOpenFolder_;
    NewScanOpener openNewScan_;
    std::shared_ptr<const DiskAllPool> pool_;
    int poolRevision_ = 0;
    std::optional<DiskAllPool::Key> runningPool_;
    std::optional<DiskAllPool::Key> appliedPool_;
    std::optional<DiskAllComposition::Key> runningComposition_;
    DiskAllComposition composed_;
    bool hasComposed_ = false;
    int compositionsApplied_ = 0;
    DiskAllGrouping grouping_ = DiskAllGrouping::kind;
    DiskFileSortOrder sort_{{DiskFileSortKey::bytes, false}};
    std::string query_;
    ScanSelection railSelection_;
    bool seededFromRoute_ = false;
    bool showsInspector_ = true;
    double railWidth_;
    std::string home_;

    DiskScanRail* rail_;
    PaneSplitter* splitter_;
    DiskFileBrowser* browser_;
    QStackedLayout* overlay_;
    ContentUnavailableView* empty_ = nullptr;
    QPointer<DiskSearchTokens> search_;
    QPointer<DiskBrowseControls> controls_;
    QPointer<QWidget> chromeHost_;
};

}  // namespace vantry
