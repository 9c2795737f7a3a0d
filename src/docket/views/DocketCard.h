#pragma once

#include "docket/DocketSentences.h"
#include "docket/DocketTask.h"
#include "docket/views/DocketCardHero.h"
#include "docket/views/DocketDecisions.h"
#include "overview/WidgetTone.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class QGraphicsOpacityEffect;

namespace vantry {

class DocketParagraph;
class DocketVerb;
class MotionScope;
class Shimmer;

// What a card shows: an open task (working while its verb runs), a line
// about something done, or an offer for any time.
struct DocketCardContent {
    struct Job {
        DocketTask task;
        bool working = false;
    };
    std::variant<Job, DocketRecord, DocketAnytimeVerb> value;

    DocketSentences sentences() const;
    bool isWorkingJob() const;
};

// One entry of the digest, as a tall card in the rail's lane or a compact
// row of a list.
// - Lane: the hero (34 high), the lede (13, its emphasis heavier) and the
//   note (11.5; amber and medium when it warns), each at least as tall as
//   the rail's reservation so the cards of one rail line up, then the verb
//   on a 28 foot; padded 14, corners of 20, paper with the tone's glow
//   (an offer: faint ink, paper while hovered). A job or record opens from
//   its upper part and acts from its verb; an offer is one button.
// - Row: the hero, the lede and note on one line each, then the verb (at
//   most 128 wide) or, with no `act`, a chevron and the whole row opens;
//   padded 11 and 12, at least 64 high, corners of 14, on the raised surface.
//   A lede too long for its line beside them takes two lines instead: the
//   note folds into the tooltip, a culprit's hero leaves its figure out and
//   the verb gives way (down to its floor, cut at its end), so the lede says
//   whole which thing it is about and why.
// Hovering lifts a lane card by 2 and casts its shadow (drawn by the list
// around it, `hoverAmount`), fades in the decisions button at the
// top-trailing corner (not while working) and fans the hero's icons; all on
// the 0.12 s ease-out, at once under Reduce Motion. A working job shimmers
// and its verb reports the task's running sentence.
// Read as one container labelled with the lede (the outcome, the title),
// valued with the note, with the three decisions as named actions.
class DocketCard : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    DocketCard(DocketCardContent content, DocketCardArrangement arrangement, DocketTextReservation reservation,
               std::optional<DocketDecisions> decisions, std::function<void()> open, std::function<void()> act,
               QWidget* parent = nullptr);

    static constexpr double kLanePadding = 14;
    static constexpr double kLaneFixedHeight = 115;
    static constexpr double kLaneRadius = 20;
    static constexpr double kRowRadius = 14;
    static constexpr double kRowMinimumHeight = 64;
    static constexpr double kLift = 2;

    const DocketCardContent& content() const { return content_; }
    DocketCardArrangement arrangement() const { return arrangement_; }
    const DocketTextReservation& reservation() const { return reservation_; }
    void setReservation(const DocketTextReservation& reservation);
    // The accent of the card (amber for urgent tasks); set by its builder.
    void setTone(WidgetTone tone);
    WidgetTone tone() const { return tone_; }

    bool hovering() const { return hovering_; }
    // 0 at rest, 1 hovered, between while it eases: the lift and shadow.
    double hoverAmount() const;
    // The lane card's least height: 115 and the reserved heights (a
    // reservation below 0 or not a number adds nothing).
    double minimumLaneHeight() const;

    DocketCardHero* hero() const { return hero_; }
    DocketParagraph* lede() const { return lede_; }
    DocketParagraph* note() const { return note_; }
    DocketVerb* verb() const { return verb_; }
    DocketDecisionsButton* decisionsButton() const { return decisionsButton_; }
    Shimmer* shimmer() const { return shimmer_; }
    // Where a click opens the card (empty without `open`).
    QRegion openRegion() const;
    QColor markColor() const;
    QColor baseColor() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;
    bool exposesChildren() const override { return true; }

signals:
    void hoverAmountChanged(double amount);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool lane() const { return arrangement_ == DocketCardArrangement::lane; }
    bool isJob() const { return std::holds_alternative<DocketCardContent::Job>(content_.value); }
    bool isAnytime() const { return std::holds_alternative<DocketAnytimeVerb>(content_.value); }
    void buildVerb();
    void setHovering(bool hovering);
    void layoutChildren();
    // The lane's positions at a width: lede top, note top, foot top, height.
    struct LaneGeometry {
        double textWidth, ledeTop, ledeHeight, noteTop, noteHeight, footTop, height;
    };
    LaneGeometry laneGeometry(double width) const;
    QRectF rowHeroRect() const;
    QRectF rowTextRect() const;
    double rowHeroWidth() const;
    double rowVerbWidth(double width) const;
    double rowTextWidth(double width) const;
    // Whether the lede wraps: it does not fit its one line in a row of this
    // width as the hero, with its figure, and the verb would leave it.
    bool rowLedeWraps(double width) const;
    void setRowWraps(bool wraps);

    DocketCardContent content_;
    DocketCardArrangement arrangement_;
    DocketTextReservation reservation_;
    std::optional<DocketDecisions> decisions_;
    std::function<void()> open_;
    std::function<void()> act_;
    WidgetTone tone_ = WidgetTone::standard;
    bool hovering_ = false;
    bool pressedToOpen_ = false;
    DocketCardHero* hero_ = nullptr;
    DocketParagraph* lede_;
    DocketParagraph* note_;
    bool rowWraps_ = false;
    DocketVerb* verb_ = nullptr;
    DocketDecisionsButton* decisionsButton_ = nullptr;
    QGraphicsOpacityEffect* decisionsFade_ = nullptr;
    Shimmer* shimmer_ = nullptr;
    MotionScope* hover_;
    mutable std::optional<LaneGeometry> laidOut_;
    mutable double laidOutWidth_ = -1;
    mutable DocketTextReservation laidOutFor_;
    mutable double laidOutScale_ = 1;
};

}  // namespace vantry
