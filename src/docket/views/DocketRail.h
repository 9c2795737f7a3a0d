#pragma once

#include "docket/DocketRailCard.h"
#include "docket/DocketSentences.h"
#include "docket/views/DocketText.h"
#include "overview/BentoLattice.h"
#include "ui/views/AccessibleControl.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QScrollArea;

namespace vantry {

class CapturesPress;
class DocketCard;
class MotionScope;

// What the rail's cards do; the owner decides. A card's verb calls `act`;
// opening a task card or its "What is this?" calls `explain`; skip and mute
// come from its decisions; an offer opens through `anytime`; the verb of a
// record or receipt calls `openRecord`.
struct DocketRailActions {
    std::function<void(const DocketTask&)> act;
    std::function<void(const DocketTask&)> explain;
    std::function<void(const DocketTask&)> skip;
    std::function<void(const DocketTask&)> mute;
    std::function<void(DocketAnytime)> anytime;
    std::function<void()> openRecord;
};

// One end arrow of the rail: an optional count of the hidden cards, then the
// chevron, on a paper capsule with a faint rim and a soft shadow, at least
// `edge` square; it grows to 1.06 while the pointer is over it.
class DocketRailArrow : public QAbstractButton, public AccessibleControl {
    Q_OBJECT
public:
    DocketRailArrow(std::string glyph, QString label, double edge, std::function<void()> step,
                    QWidget* parent = nullptr);

    void setCount(std::optional<int> count);
    std::optional<int> count() const { return count_; }
    // Shown and clickable while its end has hidden cards.
    void setActive(bool active);
    bool isActive() const { return active_; }
    double drawnOpacity() const;
    QString countText() const;

    QSize sizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;
    QAccessible::State accessibleState(QAccessible::State state) const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::string glyph_;
    double edge_;
    std::optional<int> count_;
    bool active_ = false;
    bool hovering_ = false;
    MotionScope* shown_;
    MotionScope* hover_;
};

// The digest's row of cards over the board's columns: `columns` cards in
// view, each `unit` wide and 20 apart, the lane centred in the pane less
// 40 on each side (the rail reaches into those margins, and 10 above and 16
// below, so shadows and lifts have room). It scrolls sideways without bars
// and always comes to rest with a card's leading edge at the lane's start
// (after a wheel or touchpad gesture ends); the card there is the anchor.
// While cards are hidden at an end, that end fades out and its arrow
// (with the count after it, on the trailing one) steps one card at a time,
// never past either end. Every card reserves the tallest lede and note of
// the rail's cards, measured at their width, so their parts line up. Task
// cards of urgent kinds are amber; each task card has its decisions and the
// same items as its context menu (the decisions button leaves while its
// verb works). While the pointer is over the rail it holds the page's press
// capture.
class DocketRail : public QWidget {
    Q_OBJECT
public:
    static constexpr double kGutter = 20;
    static constexpr double kMargin = 40;
    static constexpr double kTop = 10;
    static constexpr double kBottom = 16;
    static constexpr double kArrowEdge = 32;

    DocketRail(std::vector<DocketRailCard> cards, BentoLattice lattice, double pane, DocketRailActions actions,
               QWidget* parent = nullptr);
    ~DocketRail() override;

    void setCards(std::vector<DocketRailCard> cards);
    // The lattice and the pane the rail stands in (the rail is the pane wide).
    void setGeometryInputs(BentoLattice lattice, double pane);

    const std::vector<DocketRailCard>& cards() const { return cards_; }
    const BentoLattice& lattice() const { return lattice_; }
    const std::optional<std::string>& anchor() const { return anchor_; }
    const DocketTextReservation& reservation() const { return reservation_; }
    DocketRailPaging paging() const;
    // Steps one card back (−1) or on (+1), as the arrows do.
    void step(int delta);

    // Where the lane starts, in the rail's coordinates: the pane's margin and
    // the centring.
    double side() const;
    double laneLeft() const { return kMargin + side(); }
    // The card of a slot, by id (nothing for a bone or an unknown id).
    DocketCard* card(const std::string& id) const;
    QWidget* cell(const std::string& id) const;
    // Where each cell stands now, in the rail's coordinates.
    QRect cellRect(const std::string& id) const;
    DocketRailArrow* leadingArrow() const { return leading_; }
    DocketRailArrow* trailingArrow() const { return trailing_; }
    QScrollArea* scroller() const { return scroller_; }
    // The edge fade's stops (none while paging does not apply).
    std::optional<std::array<std::pair<double, bool>, 4>> fadeStops() const;
    int scrollOffset() const;
    bool isSettling() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void anchorChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Lane;
    class Fade;
    void rebuild();
    QWidget* makeCell(const DocketRailCard& card);
    void attachCell(QWidget* widget);
    void replaceCell(std::size_t index);
    void placeCell(std::size_t index, double height);
    void measure();
    void relayout();
    void refreshChrome();
    double pitch() const { return lattice_.unit + kGutter; }
    double laneHeight() const;
    void scrollToIndex(int index, bool animated);
    void settle();

    std::vector<DocketRailCard> cards_;
    BentoLattice lattice_;
    double pane_;
    DocketRailActions actions_;
    std::optional<std::string> anchor_;
    DocketTextReservation reservation_;
    DocketTextProbe probe_;
    QScrollArea* scroller_;
    Lane* lane_;
    std::vector<std::pair<std::string, QWidget*>> cells_;
    DocketRailArrow* leading_;
    DocketRailArrow* trailing_;
    Fade* fade_;
    MotionScope* scroll_;
    QTimer settleTimer_;
    CapturesPress* capture_;
    std::pair<int, int> laidOut_{-1, -1};
    std::optional<std::array<std::pair<double, bool>, 4>> fadeDrawn_;
};

}  // namespace vantry
