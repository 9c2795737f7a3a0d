#pragma once

#include "model/DesktopSection.h"
#include "app/SectionRoute.h"
#include "app/views/DesktopPageTable.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QSplitter;
class QStackedWidget;

namespace vantry {

class DiskQuickLookOverlay;
class DesktopSidebarList;
class FeedbackOverlay;
class FirstClearOverlay;
class PageChromeBar;
class Places;
class SheetHost;
class UninstallReviewOverlay;
class VantryModel;

// The main window's content: the sidebar of pages beside a detail column
// that shows the page of the model's section under the page chrome, with
// the screens that page pushed on top of it (the detail path). A page whose
// feature flag is off is never shown: the overview stands in. The view holds
// no page state of its own: section, history and sheet flags are the
// model's. Around it: the window ground, the back and forward history for
// the pages, the first-clear card, the sheets, and the colour scheme and
// card style of the settings for everything inside. When a page comes on
// screen the window starts its loading (the pages never do). The sidebar
// can be dragged shut; whether it is shut is kept under
// "desktopSidebarCollapsed". By the keyboard its panes are the sidebar, the
// page chrome and the page: F6 goes from one to the next (Shift+F6 back),
// Tab walks each in turn (the sidebar one stop, its arrows moving inside).
// Reads `services` from the environment; without it pages still show, and
// nothing is loaded or dismissed through services.
class DesktopDashboardView : public QWidget, public DetailPath {
    Q_OBJECT
public:
    // `places`: the place table the uninstall review judges paths by; the
    // process's own when empty.
    explicit DesktopDashboardView(VantryModel& model, QWidget* parent = nullptr, const Places* places = nullptr);

    static constexpr int kMinimumWidth = 920;
    static constexpr int kMinimumHeight = 680;
    static constexpr const char* kSidebarCollapsedKey = "desktopSidebarCollapsed";

    // The section whose page is shown (the effective section).
    DesktopSection shownSection() const { return shown_; }
    // The page at the root of the detail column, and the screen on top.
    QWidget* page() const { return page_; }
    QWidget* topScreen() const;
    QString pageTitle() const;

    // The overlays are made when the model first raises one, or after the
    // window's first frame, whichever comes first; asking for one makes it.
    // The Quick Look walk laid over the whole window while one is open.
    DiskQuickLookOverlay* quickLook();
    SheetHost* sheets();
    FirstClearOverlay* firstClear();
    FeedbackOverlay* feedbackOverlay();
    UninstallReviewOverlay* uninstallReview();
    // Whether every overlay is made yet.
    bool overlaysMade() const { return overlaysMade_; }
    DesktopSidebarList* sidebar() const { return sidebar_; }
    PageChromeBar* chromeBar() const { return chrome_; }
    QSplitter* splitter() const { return splitter_; }

    bool sidebarShown() const;
    void setSidebarShown(bool shown);

    // The screens pushed on the page, oldest first.
    const std::vector<SectionRoute>& detailPath() const { return detailPath_; }
    void pushRoute(const SectionRoute& route) override;
    void popRoute() override;

    // The panes the keyboard moves between, in order.
    std::vector<QWidget*> panes() const;

protected:
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void navigationChanged();
    void featuresChanged();
    void showPage(DesktopSection section);
    void titleWindow();
    void clearDetailPath();
    void runPageEntry();
    void writeHistory();
    void applyAppearance();
    void refreshGround();
    void sidebarMoved();
    void placeOverlays();
    // Makes the overlays the model raises now; all of them when `all`.
    void makeOverlays(bool all);

    VantryModel& model_;
    const Places* places_ = nullptr;
    DesktopSection modelSection_;
    DesktopSection shown_;
    bool appeared_ = false;
    bool sidebarCollapsed_ = false;
    std::vector<SectionRoute> detailPath_;
    QWidget* ground_ = nullptr;
    QSplitter* splitter_ = nullptr;
    DesktopSidebarList* sidebar_ = nullptr;
    QWidget* detail_ = nullptr;
    PageChromeBar* chrome_ = nullptr;
    DiskQuickLookOverlay* quickLook_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QPointer<QWidget> page_;
    FirstClearOverlay* firstClear_ = nullptr;
    SheetHost* sheets_ = nullptr;
    FeedbackOverlay* feedback_ = nullptr;
    UninstallReviewOverlay* uninstallReview_ = nullptr;
    bool overlaysMade_ = false;
};

}  // namespace vantry
