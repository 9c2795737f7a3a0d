#pragma once

#include "disk/DiskFileListPreparation.h"
#include "disk/DiskFileSection.h"
#include "disk/views/DiskRoutedPage.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QStackedLayout;

namespace vantry {

class ContentUnavailableView;
class DiskFileBrowser;
class DiskScanState;
class DiskServicing;
class WorkingScreen;

// The screenshots and screen recordings this computer keeps, so the ones
// never looked at again can go. It asks for the capture survey when it comes
// on screen and stops a running one when it goes, shows the survey while it
// runs, then lists the captures by age in the file browser: only those never
// opened, or all of them. The toolbar selects every never-opened capture
// and, once anything is selected, opens the review for screenshots; that
// button comes and goes on the 0.25 s spring, at once under Reduce Motion.
class DiskScreenshotsView : public QWidget, public DiskRoutedPage {
    Q_OBJECT
public:
    enum class Face { list, working, none };

    DiskScreenshotsView(DiskScanState& scan, std::function<DiskServicing*()> service, QWidget* parent = nullptr);
    ~DiskScreenshotsView() override;

    // "Screenshots & recordings" when a recording is among the captures.
    static QString title(const DiskScanState& scan);

    Face face() const { return face_; }
    const std::vector<DiskFileSection>& sections() const { return sections_; }
    int shownCount() const { return shownCount_; }
    int neverOpenedCount() const { return neverOpenedCount_; }
    int allCount() const { return allCount_; }
    int selectedCount() const { return selectedCount_; }
    DiskFileBrowser* browser() const { return browser_; }
    WorkingScreen* workingScreen() const { return working_; }
    ContentUnavailableView* noneFace() const { return none_; }
    ContentUnavailableView* emptyFace() const { return empty_; }

    void applyChrome(QWidget* host) override;
    std::optional<std::string> pageTitle() const override { return title(scan_).toStdString(); }
    void setNeverOpenedOnly(bool only);
    void selectAllNeverOpened();
    void review();
    void lookAgain();

signals:
    void chromeChanged();

private:
    void refresh();
    void compose();
    void countSelected();
    void refreshEmptyFace();
    QWidget* placeReview(QWidget* group);
    DiskServicing* disk() const { return service_ ? service_() : nullptr; }

    DiskScanState& scan_;
    std::function<DiskServicing*()> service_;
    DiskFileSortOrder sort_{{DiskFileSortKey::lastOpened, false}};
    QString query_;
    std::vector<DiskFileSection> sections_;
    int shownCount_ = 0;
    int neverOpenedCount_ = 0;
    int allCount_ = 0;
    int selectedCount_ = 0;
    bool hasGrouped_ = false;
    Face face_ = Face::none;

    QStackedLayout* faces_;
    WorkingScreen* working_;
    ContentUnavailableView* none_;
    QWidget* list_;
    QStackedLayout* listOverlay_;
    DiskFileBrowser* browser_;
    ContentUnavailableView* empty_ = nullptr;
    // Outlives the toolbar's rebuilds, so it can fade in and out in place;
    // gone with the chrome once another page's replaces it.
    QPointer<QWidget> review_;
};

}  // namespace vantry
