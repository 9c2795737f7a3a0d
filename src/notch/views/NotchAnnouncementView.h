#pragma once

#include "apps/UninstallSelection.h"
#include "notch/NotchLeftoversRows.h"
#include "notch/services/NotchPanelWindowing.h"
#include "ui/services/KitTimers.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <optional>

namespace vantry {

class MotionScope;
class NotchCard;

// The whole visible body of the panel: one black card, its bottom corners
// rounded, that grows out of the top bar's housing when it appears (0.42 s
// spring), opens to its full height while the pointer rests on it (and
// stays open once it has, for an offer with sure leftovers), shows the
// move's line after a commit, reports `done` 2.5 s after the result settled
// (5 s when the pointer is on it then), and shrinks back when the
// controller takes the panel down, then says so. It owns the view state of
// one announcement (engagement, ticks, tail, the pending withdrawal) and
// tells the controller the open height it needs whenever that changes.
class NotchAnnouncementView : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kWithdrawal{2500};

    explicit NotchAnnouncementView(NotchPanelRoot root, QWidget* parent = nullptr);
    ~NotchAnnouncementView() override;

    // A new root from the controller: another announcement starts over, a
    // report settles the tail, `leaving` plays the way out.
    void setRoot(NotchPanelRoot root);
    const NotchPanelRoot& root() const { return root_; }

    const NotchEngagement& engagement() const { return engagement_; }
    const UninstallSelection& selection() const { return selection_; }
    const std::optional<NotchTail>& tail() const { return tail_; }
    bool arrived() const { return arrived_; }
    bool withdrawalPending() const { return withdrawal_ != 0; }
    double glanceHeight() const { return glance_; }
    double fullHeight() const { return full_; }
    NotchCard* card() const { return card_; }

    // The card's drawn size and bottom radius now.
    QSizeF drawnSize() const;
    double drawnRadius() const;
    double drawnOpacity() const;
    // The drawn card's outline in the view's coordinates.
    QPainterPath shape() const;

    // The pointer's report (hover tracking calls it; tests too).
    void pointer(bool inside);

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return tr("Vantry, about what an app you removed left behind"); }
    bool exposesChildren() const override { return true; }

signals:
    // The outline changed (the window masks itself to it).
    void shapeChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<UninstallReviewPlan> plan() const;
    void reset();
    void commitFromCard(const NotchLeftoversCommit& commit);
    void settle(const NotchLeftoversReceipt& receipt);
    void armWithdrawal(bool extension);
    void cancelWithdrawal();
    void leave();
    void refreshCard();
    void measure();
    void morph(bool animated);
    void placeCard();

    NotchPanelRoot root_;
    NotchEngagement engagement_;
    UninstallSelection selection_;
    std::optional<NotchTail> tail_;
    KitTimers::Handle withdrawal_ = 0;
    bool arrived_ = false;
    bool appeared_ = false;
    bool retractReported_ = false;
    double glance_ = 0;
    double full_ = 0;
    NotchCard* card_ = nullptr;
    MotionScope* width_;
    MotionScope* height_;
    MotionScope* radius_;
    MotionScope* opacity_;
};

// Puts the subjects' icon data in the remembered-icon cache where neither
// cache knows the subject yet; existing entries stay.
void seedRememberedIcons(const NotchAnnouncement& announcement);

}  // namespace vantry
