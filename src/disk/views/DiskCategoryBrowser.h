#pragma once

#include "disk/DiskFileListPreparation.h"
#include "model/DiskCategoryID.h"

#include <QWidget>

#include <functional>
#include <string>

namespace vantry {

class DiskBrowseControls;
class DiskFileBrowser;
class DiskScanState;
class DiskServicing;
class ExpandingSearchField;
class KitText;

// One category of the last disk scan in the file browser: its files (less
// those the user kept) sectioned by when they were last opened, with the
// presentation picker, the Sort menu and a search field above, and the
// inspector at the side. Selection and presentation are the disk scan
// state's; removing goes through the review of the disk service. Opening a
// folder row goes to `onOpenFolder` with its path (not offered without one).
class DiskCategoryBrowser : public QWidget {
    Q_OBJECT
public:
    DiskCategoryBrowser(DiskScanState& scan, DiskCategoryID category,
                        std::function<void(const std::string&)> onOpenFolder = {}, QWidget* parent = nullptr);

    DiskFileBrowser* browser() const { return browser_; }
    DiskBrowseControls* controls() const { return controls_; }
    void setQuery(const std::string& query);

private:
    DiskServicing* service() const;
    void reload();

    DiskScanState& scan_;
    DiskCategoryID category_;
    std::function<void(const std::string&)> onOpenFolder_;
    DiskFileSortOrder sort_;
    int revision_ = 0;
    DiskFileBrowser* browser_ = nullptr;
    DiskBrowseControls* controls_ = nullptr;
    KitText* heading_ = nullptr;
};

}  // namespace vantry
