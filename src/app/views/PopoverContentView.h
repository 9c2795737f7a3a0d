#pragma once

#include "model/NavigationSelections.h"
#include "model/VantryWindow.h"
#include "model/services/AppServices.h"
#include "app/PopoverBoardPacking.h"
#include "app/PopoverRoutes.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/AnimationSpec.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QScrollArea;
class QVBoxLayout;

namespace vantry {

class MotionScope;
class OverviewBoardState;
class PopoverBoardView;
class PopoverDocketBand;
class PopoverRail;
class PopoverTopBar;
class ToastHost;
class VantryModel;

// What the popover's content reaches outside itself; each may be empty.
struct PopoverContentParts {
    VantryModel* model = nullptr;             // required
    std::optional<AppServices> services;      // none: actions that need a service do nothing
    OverviewBoardState* board = nullptr;      // the overview's cards; none: every card reads as not built yet
    std::function<void()> refreshBoard;       // builds the cards now (on show)
    std::function<void(int height)> fit;      // sizes the popover
    std::function<void()> close;              // closes the popover
    std::function<void()> noteSeen;           // the digest looks at what it shows now
    QString computerName;
};

// The popover's content, 372 wide, by the model's phase: the board face
// (top bar, tool rail, the digest's band over the board of overview cards,
// collapsed with a door or expanded in a scroll view at most 360 tall), the
// freeing screen, or the freed screen. The board is rebuilt when a state it
// reads changes (joined into one rebuild per turn of the event loop) and on
// show, never per paint. Escape collapses an expanded board first, then
// closes the popover (never while freeing). The popover's height follows
// the content between 200 and 620. Expanding and collapsing grow or shrink
// the board's view with its spring, at once under Reduce Motion.
class PopoverContentView : public QWidget {
    Q_OBJECT
public:
    explicit PopoverContentView(PopoverContentParts parts, QWidget* parent = nullptr);

    bool expanded() const { return expanded_; }
    void setExpanded(bool expanded);
    Phase face() const { return face_; }
    QWidget* faceWidget() const { return faceWidget_; }
    PopoverTopBar* topBar() const { return topBar_; }
    PopoverRail* rail() const { return rail_; }
    PopoverDocketBand* band() const { return band_; }
    PopoverBoardView* board() const { return board_; }
    QScrollArea* scroller() const { return scroller_; }
    const PopoverBoardPlan& plan() const;

    // Opens what a card stands for (PopoverRoutes::cardTarget with the
    // flags on now); a card whose target cannot open here is not offered
    // as pressable.
    void openWidget(BentoWidget widget);
    bool opensWidget(BentoWidget widget) const;
    PopoverRoutes::CardTarget targetOf(BentoWidget widget) const;
    // The question before a restart, while it is asked.
    ConfirmationDialog* restartQuestion() const { return restartQuestion_.data(); }
    void exitCommand();
    // Builds the board block now (what the joined rebuild runs).
    void rebuildBoard();

    static constexpr int kWidth = 372;
    static constexpr int kExpandedMaxHeight = 360;
    static constexpr AnimationSpec kExpandSpring = AnimationSpec::spring(0.4, 1.0);
    // The board view's change of height (tests step it).
    MotionScope& boardMotion() const { return *boardMotion_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    void showFace();
    QWidget* makeOrdinaryFace();
    void scheduleBoard();
    void scheduleFit();
    void fitNow();
    void openWindow(VantryWindow window);
    void openOverviewSheet(BentoWidget widget);
    void askRestart();

    PopoverContentParts parts_;
    bool expanded_ = false;
    int scrollBarWidth_ = 0;
    Phase face_ = Phase::overview;
    QVBoxLayout* root_;
    QPointer<QWidget> faceWidget_;
    QPointer<ConfirmationDialog> restartQuestion_;
    PopoverTopBar* topBar_ = nullptr;
    PopoverRail* rail_ = nullptr;
    PopoverDocketBand* band_ = nullptr;
    PopoverBoardView* board_ = nullptr;
    QWidget* hairline_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    QWidget* block_ = nullptr;
    ToastHost* toasts_ = nullptr;
    QTimer boardTimer_;
    QTimer fitTimer_;
    MotionScope* boardMotion_;
    bool animateBoard_ = false;
    int boardFrom_ = 0;
    int boardTo_ = 0;
};

}  // namespace vantry
