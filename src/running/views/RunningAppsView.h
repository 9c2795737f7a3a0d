#pragma once

#include "processes/AppUsageGathering.h"
#include "running/AppBentoScope.h"
#include "running/RunningAppsPass.h"
#include "ui/Palette.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace vantry {

class AwakeReadings;
class DetailSheetPresenter;
class KitText;
class MemoryState;
class ModeStrip;
class PressCaptureCounter;
class ProcessState;
class RunningAppsGrid;
class RunningAppsSkeleton;
class StripMarqueeOverlay;
class StripSelectionActions;
class StripSelectionState;

// The Running page: every app running now as a tile on a board of 2 to 5
// columns, under a headline in plain words ("12 apps are open. 3 of them are
// running without you." and the memory they hold together) and a row of two
// choices: which apps the board shows ("Show": everything, running without
// you, paused; each with its count) and what the tiles rank by ("Rank by":
// memory, processor, battery). While tiles are selected (Control-click, or a
// rubber band dragged 4 points or more; never over a hold in progress) the
// row becomes the selection bar, which pauses or politely quits exactly the
// apps shown. A click turns one card to its back; Escape or a click on the
// page turns it back and clears the selection. Below, a line about paused
// apps with "Resume it" / "Resume them all". Before the first scan it shows
// a skeleton, "Reading what is running". The page reads the process, memory
// and overview states on their signals (every scan) and never polls; every
// process action goes to the process service of the environment, by the
// identities of the scan shown.
class RunningAppsView : public QWidget {
    Q_OBJECT
public:
    struct Context {
        ProcessState* process = nullptr;  // required
        MemoryState* memory = nullptr;    // required
        AwakeReadings* overview = nullptr;  // the sleep holders and today's awake hours, when read
        // "See everything running" on a detail sheet.
        std::function<void()> seeEverything;
        // The desktop application a process runs as (the shared lookup when empty).
        ProcessAppLookup desktopApp;
    };

    explicit RunningAppsView(Context context, QWidget* parent = nullptr);
    ~RunningAppsView() override;

    // State the rest of the page reads.
    RunningReading reading() const { return reading_; }
    void setReading(RunningReading reading);
    AppBentoScope scope() const { return scope_; }
    void setScope(AppBentoScope scope);
    const QString& search() const { return search_; }
    void setSearch(const QString& search);
    const std::optional<std::string>& turned() const { return turned_; }
    const std::optional<std::string>& opened() const { return opened_; }
    double lane() const { return lane_; }
    const std::optional<RunningAppsPass>& pass() const { return pass_; }
    StripSelectionState& strip() const { return *strip_; }
    PressCaptureCounter& pressCapture() const { return *pressCapture_; }

    // The operations of the page.
    void turn(const std::string& id);
    void keyTurn(const std::string& id);
    void pick(const std::string& id);
    void clearAll();
    void clearSelection();
    void pauseSelection();
    void quitSelection();
    void showDetails(const std::string& id);
    void resumeAllPaused();
    void measureLane(double width);

    // Reads the states again and redraws (done on every change it follows).
    void refresh();

    // The page's parts.
    RunningAppsGrid* grid() const { return grid_; }
    RunningAppsSkeleton* skeleton() const { return skeleton_; }
    QLabel* headline() const { return headline_; }
    KitText* total() const { return total_; }
    QWidget* controls() const { return controls_; }
    QToolButton* scopeButton() const { return scopeButton_; }
    ModeStrip* readingBar() const { return readingBar_; }
    StripSelectionActions* selectionBar() const { return selectionBar_; }
    KitText* emptyText() const { return empty_; }
    QWidget* pausedLine() const { return pausedLine_; }
    KitText* pausedSentence() const { return pausedSentence_; }
    QWidget* resumeButton() const { return resumeButton_; }
    DetailSheetPresenter* sheet() const { return presenter_; }
    StripMarqueeOverlay* marquee() const { return marquee_; }
    std::optional<std::string> subtitle() const;

    // "Nothing else is open right now." and the like, by scope.
    static QString emptyTextFor(AppBentoScope scope);

    static constexpr double kColumnCap = 884;
    static constexpr int kInset = 24;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void build();
    void showPass();
    void paintHeadline();
    void tilesChanged(const std::vector<std::string>& ids);
    void reveal(const std::string& bundlePath);
    void rebuildScopeMenu();
    // A press on a tile: the order shown holds while the pointer rests on the board.
    void holdOrder();
    QMenu* commandsFor(const std::string& id);
    const AppTile* shownTile(const std::string& id) const;

    Context context_;
    RunningReading reading_ = RunningReading::memory;
    AppBentoScope scope_ = AppBentoScope::everything;
    QString search_;
    std::optional<std::string> turned_;
    std::optional<std::string> opened_;
    StripSelectionState* strip_;
    PressCaptureCounter* pressCapture_;
    double lane_ = kColumnCap;
    std::optional<RunningAppsPass> pass_;
    std::vector<std::string> shownIds_;
    bool appeared_ = false;

    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    QWidget* column_ = nullptr;
    RunningAppsSkeleton* skeleton_ = nullptr;
    QLabel* headline_ = nullptr;
    KitText* total_ = nullptr;
    QWidget* controls_ = nullptr;
    QToolButton* scopeButton_ = nullptr;
    // What the scope menu was last built with.
    QStringList scopeTitles_;
    std::optional<AppBentoScope> scopeMenuFor_;
    ModeStrip* readingBar_ = nullptr;
    StripSelectionActions* selectionBar_ = nullptr;
    RunningAppsGrid* grid_ = nullptr;
    StripMarqueeOverlay* marquee_ = nullptr;
    KitText* empty_ = nullptr;
    QWidget* pausedLine_ = nullptr;
    KitText* pausedSentence_ = nullptr;
    QWidget* resumeButton_ = nullptr;
    DetailSheetPresenter* presenter_ = nullptr;
    std::optional<QPointF> dragStart_;
    bool dragging_ = false;
};

}  // namespace vantry
