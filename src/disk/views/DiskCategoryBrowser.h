#pragma once

#include "disk/CategoryFile.h"
#include "disk/DiskFileListPreparation.h"
#include "disk/views/DiskBrowseControls.h"
#include "disk/views/DiskRoutedPage.h"
#include "model/DiskCategoryID.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QStackedLayout;

namespace vantry {

class ContentUnavailableView;
class DiskFileBrowser;
class DiskScanState;
class DiskServicing;

// The category view: one category of the last disk scan in the file
// browser, its files (less those the user kept) sectioned by when they were
// last opened, the info panel always at the side. The toolbar carries the
// category's scanned totals, its search, "Show N kept" while files of this
// category are kept, and the presentation and sort controls. An empty
// category says why (locked, or nothing there). Selection and presentation
// are the disk scan state's; keeping and reviewing go to the disk service.
// Opening a folder row goes to `onOpenFolder` (not offered without one).
class DiskCategoryBrowser : public QWidget, public DiskRoutedPage {
    Q_OBJECT
public:
    DiskCategoryBrowser(DiskScanState& scan, DiskCategoryID category,
                        std::function<void(const std::string&)> onOpenFolder = {}, QWidget* parent = nullptr);

    DiskFileBrowser* browser() const { return browser_; }
    // The controls the toolbar shows now; null before it is applied.
    DiskBrowseControls* controls() const { return controls_; }
    void setQuery(const std::string& query);

    // "<n> files · <size>" from the scan's totals of the category; nothing
    // without a ledger or without totals for it.
    static std::optional<std::string> subtitle(const DiskScanState& scan, DiskCategoryID category);
    static QString showKeptTitle(std::size_t count);

    const std::set<std::string>& keptHere() const { return keptHere_; }
    // The face over an empty category; null while it has files.
    ContentUnavailableView* emptyFace() const { return empty_; }
    // Brings this category's kept files back.
    void showKept();

    void applyChrome(QWidget* host) override;

signals:
    void chromeChanged();

private:
    DiskServicing* service() const;
    void reload();
    void refreshEmptyFace();

    DiskScanState& scan_;
    DiskCategoryID category_;
    std::function<void(const std::string&)> onOpenFolder_;
    DiskFileSortOrder sort_;
    QString query_;
    int revision_ = 0;
    std::set<std::string> keptHere_;
    std::set<std::string> appliedKept_;
    DiskFileBrowser* browser_ = nullptr;
    QStackedLayout* overlay_ = nullptr;
    ContentUnavailableView* empty_ = nullptr;
    QPointer<DiskBrowseControls> controls_;
};

}  // namespace vantry
