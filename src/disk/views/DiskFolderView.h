#pragma once

#include "disk/CategoryFile.h"
#include "disk/DiskFileListPreparation.h"
#include "disk/views/DiskRoutedPage.h"
#include "files/FolderListing.h"
#include "model/DiskCategoryID.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantry {

class DiskBrowseControls;
class DiskFileBrowser;
class DiskScanState;
class DiskServicing;
class KitText;
class OutlineButton;

// One folder of the Disk page: its direct contents in the file browser,
// biggest first, while the subfolders whose sizes are not known yet are
// measured off the main thread (Stop ends that); a folder that cannot be
// read shows the lock face, an empty one says so. Opening a subfolder goes
// to the caller; the files listed join the disk scan state's known files.
// Its subtitle, Stop, layouts, sort and search stand in the window's
// toolbar, as every Disk page's do.
class DiskFolderView : public QWidget, public DiskRoutedPage {
    Q_OBJECT
public:
    DiskFolderView(DiskScanState& scan, std::string path, DiskCategoryID category,
                   std::function<void(const std::string&)> onOpenFolder, QWidget* parent = nullptr);
    ~DiskFolderView() override;

    bool isListed() const { return listed_; }
    bool isRefused() const { return refused_; }
    int measuring() const { return measuring_; }
    bool isStopped() const { return stopped_; }
    const std::vector<DiskFileRow>& rows() const { return rows_; }
    QString title() const;
    QString subtitleText() const;
    std::string sectionStat() const;
    bool isDiskRoot() const;

    void applyChrome(QWidget* host) override;
    std::optional<std::string> pageTitle() const override { return title().toStdString(); }
    // The toolbar's Stop, while the chrome is applied.
    OutlineButton* stopButton() const;
    DiskFileBrowser* browser() const { return browser_; }
    QWidget* unavailableFace() const { return face_; }
    // Stops measuring; what was measured keeps its size.
    void stopMeasuring();

protected:
    // A folder just opened takes the keys, so Return and the arrows go on
    // into the next one.
    void showEvent(QShowEvent* event) override;

private:
    // Once, when both the browser and the page show.
    void takeKeys();
    void list();
    void applyListing(FolderListing::Listing listing);
    void applySizes(const FolderListing::Update& update);
    void measuringEnded();
    void rebuildPool();
    void refreshView();
    std::vector<DiskFileSection> sections() const;
    DiskServicing* service() const;

    DiskScanState& scan_;
    std::string path_;
    DiskCategoryID category_;
    std::function<void(const std::string&)> onOpenFolder_;
    std::vector<FolderListing::Entry> entries_;
    std::vector<DiskFileRow> rows_;
    std::vector<CategoryFile> pool_;
    bool listed_ = false;
    bool refused_ = false;
    int measuring_ = 0;
    bool stopped_ = false;
    bool stopAsked_ = false;
    int revision_ = 0;
    DiskFileSortOrder sort_{{DiskFileSortKey::bytes, false}};
    std::string query_;
    std::shared_ptr<FolderSizeStream> sizing_;

    QPointer<QWidget> chromeHost_;
    QPointer<OutlineButton> stop_;
    QPointer<DiskBrowseControls> controls_;
    QWidget* content_;
    DiskFileBrowser* browser_ = nullptr;
    QPointer<QWidget> face_;
    bool focused_ = false;
};

}  // namespace vantry
