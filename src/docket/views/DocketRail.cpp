/*
 * Builds a sideways-scrolling row of cards with an arrow at each end and a fade over the ends that
 * hide cards. Cards, lattice and pane feed measure(), which reserves text space; relayout() then
 * places the cells and ends in refreshChrome(), which sets arrows and fade from paging(). Arrow
 * presses go through step(), wheel input through eventFilter() and settle(), and both write
 * anchor_ before they scroll. The anchor is a card id, not a pixel offset, so a resize or rebuild
 * can find its position again. Measuring has to come before layout, because cell heights depend on
 * the reservation.
 */
#include "docket/views/DocketRail.h"

#include "docket/views/DocketBoneCard.h"
#include "docket/views/DocketCard.h"
#include "docket/views/DocketFont.h"
#include "ui/DesignTokens.h"
#include "ui/views/CapturesPress.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitLocale.h"
#include "ui/views/MotionScope.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"

#include <QAccessibleActionInterface>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// How long the wheel must stay quiet before the rail snaps to a card, unless a gesture's end comes
// first. Events 100 ms apart keep restarting the wait, so a run of them settles once.
constexpr auto kSettleDelay = std::chrono::milliseconds(140);

// Scales the colour's own alpha instead of replacing it, so a translucent ink stays translucent:
// alpha 0.5 drawn at 0.62 gives 0.31.
QColor railAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}

}  // namespace

DocketRailArrow::DocketRailArrow(std::string glyph, QString label, double edge, std::function<void()> step,
                                 QWidget* parent)
    : QAbstractButton(parent),
      glyph_(std::move(glyph)),
      edge_(edge),
      shown_(new MotionScope(tokens::snapSpring, 0, this)),
      hover_(new MotionScope(tokens::hoverEase, 0, this)) {
    AccessibleControl::installFactory();
    setAccessibleName(label);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // Matches the initial active_ of false: until setActive(true), the mouse reaches whatever lies
    // beneath the arrow.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(this, &QAbstractButton::clicked, this, [step] {
        if (step) step();
    });
    // Both animations feed paintEvent alone and never the size hint, so a repaint per value is
    // enough.
    connect(shown_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    connect(hover_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
}

// The count is part of the width, so a new one needs a new size hint as well as a repaint.
void DocketRailArrow::setCount(std::optional<int> count) {
    if (count == count_) return;
    count_ = count;
    updateGeometry();
    update();
}

void DocketRailArrow::setActive(bool active) {
    if (active == active_) return;
    active_ = active;
    // Switched at once, ahead of the fade: an arrow on its way out takes no more clicks although
    // it is still partly drawn.
    setAttribute(Qt::WA_TransparentForMouseEvents, !active);
    // Not yet on screen, it takes its look at once.
    shown_->change(active ? 1 : 0, KitEnvironment::of(this).reduceMotion || !isVisible());
}

double DocketRailArrow::drawnOpacity() const {
    return shown_->value();
}

// Zero and no count both give an empty text, and sizeHint() and paintEvent() then fall back to the
// bare chevron.
QString DocketRailArrow::countText() const {
    return count_ && *count_ >= 1 ? digitQLocale().toString(*count_) : QString();
}

// Chevron 13, gap 5 and 10 of padding on each side, but never narrower than the edge. With an edge
// of 32, a count 8 wide gives 13 + 8 + 5 + 20 = 46 by 32, and no count gives 32 by 32.
// paintEvent() uses the same font, gap and chevron size, so change them together.
QSize DocketRailArrow::sizeHint() const {
    const QString count = countText();
    double width = 13;
    if (!count.isEmpty()) {
        width += QFontMetricsF(DocketFont::font(DocketFont::railCount, KitEnvironment::of(this))).horizontalAdvance(count) +
                 5 + 2 * 10;
    }
    const int side = static_cast<int>(std::ceil(edge_));
    return {std::max(side, static_cast<int>(std::ceil(width))), side};
}

QStringList DocketRailArrow::accessibleActionNames() const {
    return active_ ? QStringList{QAccessibleActionInterface::pressAction()} : QStringList{};
}

// Checks active_ again, since a request can arrive after the arrow went inactive. click() emits
// clicked, so assistive tools run the same step as the mouse.
void DocketRailArrow::doAccessibleAction(const QString& action) {
    if (active_ && action == QAccessibleActionInterface::pressAction()) click();
}

QAccessible::State DocketRailArrow::accessibleState(QAccessible::State state) const {
    // An inactive arrow may still be a visible widget that is merely drawn at opacity 0, so the
    // state has to say so itself.
    if (!active_) state.invisible = true;
    return state;
}

void DocketRailArrow::enterEvent(QEnterEvent* event) {
    // Kept beside the animation because paintEvent() reads this flag directly under reduced
    // motion.
    hovering_ = true;
    hover_->change(1, KitEnvironment::of(this).reduceMotion);
    QAbstractButton::enterEvent(event);
}

void DocketRailArrow::leaveEvent(QEvent* event) {
    hovering_ = false;
    hover_->change(0, KitEnvironment::of(this).reduceMotion);
    QAbstractButton::leaveEvent(event);
}

void DocketRailArrow::paintEvent(QPaintEvent*) {
    const double opacity = drawnOpacity();
    if (opacity <= 0) return;
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    // Under reduced motion the colours switch straight to their hovered strength and the scale
    // stays at 1.
    const double hover = environment.reduceMotion ? (hovering_ ? 1 : 0) : hover_->value();
    const double scale = 1 + 0.06 * (environment.reduceMotion ? 0 : hover);
    // The inset leaves room inside the widget for the shadow and the growth. A 32 square leaves a
    // box of 24, which grows to at most 25.44, or 0.72 on each side; the bottom gets more because
    // the shadow falls 3 down.
    QRectF box = QRectF(rect()).adjusted(4, 3, -4, -5);
    box = QRectF(box.center() - QPointF(box.width() * scale / 2, box.height() * scale / 2),
                 QSizeF(box.width() * scale, box.height() * scale));
    const QPainterPath capsule = ContinuousShape::capsule(box);
    ShadowPainter::paint(painter, box, box.height() / 2,
                         Shadow{toQColor(environment.color(tokens::black.at(0.07))), 8, QPointF(0, 3)});
    painter.fillPath(capsule, toQColor(environment.color("widget-paper")));
    painter.setPen(QPen(toQColor(environment.color(ColorToken("widget-ink", 0.13 + 0.09 * hover))), 1));
    painter.drawPath(capsule);
    const QColor ink = toQColor(environment.color("widget-ink"));
    const QString count = countText();
    const double glyph = 13;
    // The chevron alone is centred; with a count, the pair is centred as one group. A count 8 wide
    // makes a group of 8 + 5 + 13 = 26, starting 13 left of the centre.
    double x = box.center().x() - glyph / 2;
    if (!count.isEmpty()) {
        const QFont font = DocketFont::font(DocketFont::railCount, environment);
        const double countWidth = QFontMetricsF(font).horizontalAdvance(count);
        x = box.center().x() - (countWidth + 5 + glyph) / 2;
        painter.setFont(font);
        painter.setPen(railAlpha(ink, 0.62 + 0.08 * hover));
        painter.drawText(QRectF(x, box.top(), countWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter, count);
        x += countWidth + 5;
    }
    SymbolImage::paint(painter, QRectF(x, box.center().y() - glyph / 2, glyph, glyph), glyph_,
                       railAlpha(ink, 0.7 + 0.3 * hover));
}

// The edge fade over the scroller: the page's ground where cards are hidden
// beyond an end, clearing within 40 of the leading and 18 of the trailing edge.
class DocketRail::Fade : public QWidget {
public:
    // The veil lies above the scroller and covers the whole rail, so without this it would take
    // the cards' clicks and hovers.
    explicit Fade(DocketRail* rail) : QWidget(rail), rail_(rail) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override {
        const auto stops = rail_->fadeStops();
        if (!stops) return;
        QPainter painter(this);
        const QColor ground = toQColor(KitEnvironment::of(this).color(tokens::overviewGround1));
        // The minimum of 1 keeps the gradient from having no length while the widget has no width.
        QLinearGradient veil(QPointF(0, 0), QPointF(std::max(width(), 1), 0));
        for (const auto& [location, shows] : *stops) {
            QColor at = ground;
            // A stop that shows the cards is fully clear. The colour is the same at each stop, so
            // only the opacity changes along the veil.
            at.setAlphaF(shows ? 0 : 1);
            veil.setColorAt(location, at);
        }
        painter.fillRect(rect(), veil);
    }

private:
    DocketRail* rail_;
};

// The row of cells inside the scroller; it draws the shadows of the cards
// the pointer lifts.
class DocketRail::Lane : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // A card cannot paint outside its own rectangle, so its shadow is drawn here, on the parent,
    // beneath the cards.
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (QObject* child : children()) {
            auto* card = qobject_cast<DocketCard*>(child);
            // A replaced cell is hidden but stays a child until its deferred deletion runs; the
            // hidden check keeps its shadow from lingering.
            if (!card || card->hoverAmount() <= 0 || card->isHidden()) continue;
            // The shadow deepens with the lift: at a hover amount of 0.5 its alpha is 0.07.
            ShadowPainter::paint(painter, QRectF(card->geometry()), DocketCard::kLaneRadius,
                                 Shadow{toQColor(environment.color(tokens::black.at(0.14 * card->hoverAmount()))),
                                        12, QPointF(0, 4)});
        }
    }
};

DocketRail::DocketRail(std::vector<DocketRailCard> cards, BentoLattice lattice, double pane,
                       DocketRailActions actions, QWidget* parent)
    : QWidget(parent),
      cards_(std::move(cards)),
      lattice_(lattice),
      pane_(pane),
      actions_(std::move(actions)),
      scroller_(new QScrollArea(this)),
      lane_(new Lane),
      leading_(new DocketRailArrow("chevron.left", tr("Previous"), kArrowEdge, [this] { step(-1); }, this)),
      trailing_(new DocketRailArrow("chevron.right", tr("Next"), kArrowEdge, [this] { step(1); }, this)),
      fade_(new Fade(this)),
      scroll_(new MotionScope(tokens::snapSpring, 0, this)),
      capture_(new CapturesPress(this)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller_->setWidgetResizable(false);
    // No bar: the rail moves by a sideways wheel or gesture and by its arrows.
    TextFit::scrollsWithoutBar(scroller_, Qt::Horizontal);
    scroller_->setStyleSheet(QString());
    scroller_->viewport()->setAutoFillBackground(false);
    scroller_->setAutoFillBackground(false);
    lane_->setAutoFillBackground(false);
    // The lane was made without a parent; the scroll area takes ownership of it here.
    scroller_->setWidget(lane_);
    // Wheel events reach the viewport first, so eventFilter() can handle sideways ones before the
    // scroll area does.
    scroller_->viewport()->installEventFilter(this);
    settleTimer_.setSingleShot(true);
    settleTimer_.setInterval(kSettleDelay);
    connect(&settleTimer_, &QTimer::timeout, this, &DocketRail::settle);
    // Carries each value of scroll_ to the bar, both while following the wheel and while springing
    // to a card.
    connect(scroll_, &MotionScope::valueChanged, this,
            [this](double value) { scroller_->horizontalScrollBar()->setValue(static_cast<int>(std::lround(value))); });
    // The order matters: the fade goes above the scroller, then the arrows above the fade, so the
    // veil does not wash them out.
    fade_->raise();
    leading_->raise();
    trailing_->raise();
    // Comes last because it lays out the scroller, the lane, both arrows and the fade, which must
    // all exist by then.
    rebuild();
}

DocketRail::~DocketRail() = default;

void DocketRail::setCards(std::vector<DocketRailCard> cards) {
    // The digest refreshes with every reading; the cells are made again only
    // when what they show changed (remaking them costs a layout of every text).
    if (cards == cards_) return;
    // Slots match only with the same ids in the same order: a, b, c becoming a, c, b is a rebuild.
    // The size of cells_ is checked too, because the changed indices are used on it as well.
    const bool sameSlots = cards.size() == cards_.size() && cells_.size() == cards_.size() &&
                           std::equal(cards.begin(), cards.end(), cards_.begin(),
                                      [](const DocketRailCard& a, const DocketRailCard& b) { return a.id() == b.id(); });
    if (!sameSlots) {
        cards_ = std::move(cards);
        rebuild();
        return;
    }
    // The same slots in the same order: only the cells that read differently
    // are made again, so the rest neither lay out their texts nor repaint.
    std::vector<std::size_t> changed;
    for (std::size_t index = 0; index < cards.size(); ++index)
        if (!(cards[index] == cards_[index])) changed.push_back(index);
    // Stored before measure() and replaceCell(), which both read cards_. Measuring then comes
    // before replacing, so new cells are made with the new reservation while the kept ones receive
    // it inside measure().
    cards_ = std::move(cards);
    const double heightBefore = laneHeight();
    measure();
    for (const std::size_t index : changed) replaceCell(index);
    // A new height moves the arrows and resizes every cell. With the old height, only the changed
    // cells need placing again: replaceCell() may have used a passing height while later cells
    // were still the old ones.
    if (laneHeight() != heightBefore) {
        relayout();
    } else {
        for (const std::size_t index : changed) placeCell(index, heightBefore);
    }
}

// Gives the cell to the lane. Changing a widget's parent hides it, so callers must show it
// afterwards.
void DocketRail::attachCell(QWidget* widget) {
    widget->setParent(lane_);
    if (auto* card = qobject_cast<DocketCard*>(widget)) {
        // The lift is part of a card's position, so each hover value lays the cells out again; the
        // lane repaints too, because the shadow reaches past the card.
        connect(card, &DocketCard::hoverAmountChanged, this, [this] {
            relayout();
            lane_->update();
        });
    }
}

// The index must be valid in both cards_ and cells_. Deletion is deferred so that a list set from
// one of the old card's own callbacks does not destroy the card in the middle of the call.
void DocketRail::replaceCell(std::size_t index) {
    QWidget* old = cells_[index].second;
    old->hide();
    old->deleteLater();
    QWidget* widget = makeCell(cards_[index]);
    attachCell(widget);
    cells_[index] = {cards_[index].id(), widget};
    placeCell(index, laneHeight());
    widget->show();
}

// Cells stand one pitch apart from the lane's start: with a unit of 200 and a start of 40, index 2
// sits at 40 + 2 * 220 = 480. The lift moves the card up and leaves its height alone.
void DocketRail::placeCell(std::size_t index, double height) {
    QWidget* widget = cells_[index].second;
    double lift = 0;
    if (auto* card = qobject_cast<DocketCard*>(widget)) lift = DocketCard::kLift * card->hoverAmount();
    widget->setGeometry(
        QRectF(laneLeft() + static_cast<double>(index) * pitch(), kTop - lift, lattice_.unit, height).toRect());
}

void DocketRail::setGeometryInputs(BentoLattice lattice, double pane) {
    if (lattice == lattice_ && pane == pane_) return;
    lattice_ = lattice;
    pane_ = pane;
    // A new unit changes the width the texts wrap at, so the reservation is taken again before the
    // cells are placed.
    measure();
    relayout();
}

// Worked out afresh on each call from the anchor, not from the scroll offset. During a wheel
// gesture the arrows and fade therefore keep the old window until settle() moves the anchor.
DocketRailPaging DocketRail::paging() const {
    return DocketRailPaging::of(static_cast<int>(cards_.size()), lattice_.columns, docketAnchorIndex(cards_, anchor_));
}

double DocketRail::side() const {
    // A pane of 1000 with a lane of 800 leaves 1000 - 80 - 800 = 120, so 60 on each side. A pane
    // too narrow for the lane gives 0, not a negative shift.
    return std::max((std::max(pane_ - 2 * kMargin, 0.0) - lattice_.lane) * 0.5, 0.0);
}

DocketCard* DocketRail::card(const std::string& id) const {
    return qobject_cast<DocketCard*>(cell(id));
}

QWidget* DocketRail::cell(const std::string& id) const {
    for (const auto& [cellID, widget] : cells_)
        if (cellID == id) return widget;
    return nullptr;
}

// Mapping up through the lane and viewport brings in the scroll offset and any hover lift. An
// unknown id gives a null rectangle.
QRect DocketRail::cellRect(const std::string& id) const {
    QWidget* widget = cell(id);
    if (!widget) return {};
    return QRect(widget->mapTo(const_cast<DocketRail*>(this), QPoint(0, 0)), widget->size());
}

int DocketRail::scrollOffset() const {
    return scroller_->horizontalScrollBar()->value();
}

// Covers both the quiet wait after a wheel event and the spring that follows it.
bool DocketRail::isSettling() const {
    return settleTimer_.isActive() || scroll_->isAnimating();
}

// Picks the cell by the kind of slot, with the bone card as the fallback. The widget comes back
// without a parent; attachCell() gives it one.
QWidget* DocketRail::makeCell(const DocketRailCard& railCard) {
    const DocketTextReservation reservation = reservation_;
    if (const auto* job = std::get_if<DocketRailCard::Job>(&railCard.slot)) {
        const DocketTask task = job->task;
        // A reference here, but the lambdas capture it by value, so each card keeps its own copy
        // of the callbacks and the task, whatever happens to cards_ later.
        const DocketRailActions& actions = actions_;
        DocketDecisions decisions{tr("What is this?"), QString::fromStdString(task.muteLabel),
                                  [actions, task] { if (actions.explain) actions.explain(task); },
                                  [actions, task] { if (actions.skip) actions.skip(task); },
                                  [actions, task] { if (actions.mute) actions.mute(task); }};
        auto* card = new DocketCard(DocketCardContent{DocketCardContent::Job{task, job->working}},
                                    DocketCardArrangement::lane, reservation,
                                    job->working ? std::nullopt : std::optional<DocketDecisions>(decisions),
                                    [actions, task] { if (actions.explain) actions.explain(task); },
                                    [actions, task] { if (actions.act) actions.act(task); });
        card->setTone(isUrgent(task.kind) ? WidgetTone::amber : WidgetTone::standard);
        decisions.attachRowMenu(card);
        return card;
    }
    const auto openRecord = [this] {
        // Copied to a local before the call, so the function object outlives the call even if the
        // owner replaces the cards or closes the rail from within it.
        const std::function<void()> open = actions_.openRecord;
        if (open) open();
    };
    if (const auto* receipt = std::get_if<DocketRailCard::Receipt>(&railCard.slot)) {
        return new DocketCard(DocketCardContent{receipt->record}, DocketCardArrangement::lane, reservation,
                              std::nullopt, {}, openRecord);
    }
    if (const auto* record = std::get_if<DocketRailCard::Record>(&railCard.slot)) {
        return new DocketCard(DocketCardContent{record->record}, DocketCardArrangement::lane, reservation,
                              std::nullopt, {}, openRecord);
    }
    if (const auto* anytime = std::get_if<DocketRailCard::Anytime>(&railCard.slot)) {
        const DocketAnytime which = anytime->anytime;
        DocketAnytimeVerb verb{which == DocketAnytime::ask ? "sparkles" : "cross.case", anytimeTitle(which),
                               anytimeDetail(which)};
        return new DocketCard(DocketCardContent{verb}, DocketCardArrangement::lane, reservation, std::nullopt,
                              [this, which] {
                                  const auto open = actions_.anytime;
                                  if (open) open(which);
                              },
                              {});
    }
    return new DocketBoneCard;
}

// Makes every cell anew. The old cells leave cells_ before measure(), which would otherwise update
// retired cards, and the new ones are made after it, so they start with the current reservation.
void DocketRail::rebuild() {
    for (auto& [id, widget] : cells_) {
        widget->hide();
        widget->deleteLater();
    }
    cells_.clear();
    measure();
    for (const DocketRailCard& railCard : cards_) {
        QWidget* widget = makeCell(railCard);
        attachCell(widget);
        widget->show();
        cells_.emplace_back(railCard.id(), widget);
    }
    relayout();
    // Jumps without animation to the window that the kept anchor_ gives for the new list.
    scrollToIndex(paging().start, false);
}

void DocketRail::measure() {
    std::vector<DocketSentences> sentences;
    for (const auto& railCard : cards_) {
        if (auto text = railCard.sentences()) sentences.push_back(*text);
    }
    // The wrap width is the card less its padding on both sides, held to at least 1 for a lattice
    // that has no usable unit yet.
    reservation_ = probe_.measure(sentences, std::max(lattice_.unit - 2 * DocketCard::kLanePadding, 1.0),
                                  KitEnvironment::of(this));
    for (auto& [id, widget] : cells_) {
        if (auto* card = qobject_cast<DocketCard*>(widget)) card->setReservation(reservation_);
    }
}

// The tallest cell sets the height for the whole row. Nothing is cached, so each call asks every
// cell; with no cells it is 0, and the rail is then just kTop + kBottom = 26 tall.
double DocketRail::laneHeight() const {
    double tallest = 0;
    const int unit = static_cast<int>(std::lround(lattice_.unit));
    for (const auto& [id, widget] : cells_) {
        const double height = qobject_cast<DocketBoneCard*>(widget) ? DocketBoneCard::kHeight
                                                                    : widget->heightForWidth(std::max(unit, 1));
        tallest = std::max(tallest, height);
    }
    return tallest;
}

void DocketRail::relayout() {
    const double height = laneHeight();
    const double count = static_cast<double>(cells_.size());
    // The same margin at both ends lets the far end rest on a card. Five cards of 200 with a start
    // of 40 need 80 + 1000 + 80 = 1160; in a rail 720 wide the largest offset is 440, exactly two
    // pitches of 220.
    const double contentWidth = 2 * laneLeft() + count * lattice_.unit + std::max(count - 1, 0.0) * kGutter;
    lane_->resize(static_cast<int>(std::ceil(std::max(contentWidth, static_cast<double>(width())))),
                  static_cast<int>(std::ceil(height + kTop + kBottom)));
    for (std::size_t index = 0; index < cells_.size(); ++index) placeCell(index, height);
    scroller_->setGeometry(rect());
    // Asking the page to lay out again is only needed when the rail's height moved.
    const std::pair laidOut{width(), heightForWidth(width())};
    // Hovering runs this on every animation step, and without the check each step would make the
    // parent lay out again. The initial pair of -1 lets the first pass through.
    if (laidOut != laidOut_) {
        laidOut_ = laidOut;
        updateGeometry();
    }
    refreshChrome();
}

void DocketRail::refreshChrome() {
    const DocketRailPaging window = paging();
    // Set before the arrows are shown: setActive() skips the fade for an arrow that is not
    // visible, so one that appears with the paging has its look from the start.
    leading_->setActive(window.hiddenBefore > 0);
    trailing_->setActive(window.hiddenAfter > 0);
    // Must come before the trailing size hint below, whose width depends on the count.
    trailing_->setCount(window.hiddenAfter);
    leading_->setVisible(window.applies);
    trailing_->setVisible(window.applies);
    const double centre = kTop + laneHeight() / 2;
    const QSize leadingSize = leading_->sizeHint();
    // Starts 19 outside the lane, so an arrow 32 wide overlaps the first card by 13.
    leading_->setGeometry(QRectF(laneLeft() - 19, centre - leadingSize.height() / 2.0, leadingSize.width(),
                                 leadingSize.height())
                              .toRect());
    const QSize trailingSize = trailing_->sizeHint();
    // The right edge is fixed, so a longer count grows the arrow inwards. With a width of 1000 and
    // a side of 60 it is 1000 - 40 + 19 - 60 = 919, which is 19 past the lane's end at 900.
    const double trailingRight = width() - kMargin + 19 - side();
    trailing_->setGeometry(QRectF(trailingRight - trailingSize.width(), centre - trailingSize.height() / 2.0,
                                  trailingSize.width(), trailingSize.height())
                               .toRect());
    fade_->setGeometry(rect());
    // The veil covers the whole rail: repaint it only when its stops move
    // (a new size repaints it anyway).
    const auto stops = fadeStops();
    if (stops != fadeDrawn_) {
        fadeDrawn_ = stops;
        fade_->update();
    }
}

std::optional<std::array<std::pair<double, bool>, 4>> DocketRail::fadeStops() const {
    const DocketRailPaging window = paging();
    if (!window.applies) return std::nullopt;
    const double w = std::max(static_cast<double>(width()), 1.0);
    // Each pair is a position and whether the cards show there. At a width of 800 the inner stops
    // are 0.05 and 0.9775. The limit of 0.5 keeps them from crossing in a very narrow rail: at 60,
    // 40 / 60 becomes 0.5.
    return std::array<std::pair<double, bool>, 4>{{{0, window.hiddenBefore == 0},
                                                   {std::min(40 / w, 0.5), true},
                                                   {std::max(1 - 18 / w, 0.5), true},
                                                   {1, window.hiddenAfter == 0}}};
}

// The bar limits what it is given to its range, so the lane must have its new size before this is
// called.
void DocketRail::scrollToIndex(int index, bool animated) {
    const double target = std::max(index, 0) * pitch();
    if (animated && !KitEnvironment::systemReduceMotion() && !KitEnvironment::of(this).reduceMotion) {
        // Starts the spring from where the bar really is, as the bar rounds and limits the values
        // scroll_ holds.
        scroll_->changeWith(scrollOffset(), std::nullopt);
        scroll_->changeWith(target, tokens::snapSpring);
    } else {
        scroll_->changeWith(target, std::nullopt);
        // Sets the bar directly as well, so the jump does not rest on scroll_ reporting a change.
        scroller_->horizontalScrollBar()->setValue(static_cast<int>(std::lround(target)));
    }
}

void DocketRail::step(int delta) {
    const DocketRailPaging window = paging();
    const auto target = window.step(delta, static_cast<int>(cards_.size()));
    // No target means there is no further card that way; the anchor stays and no signal is sent.
    if (!target) return;
    // The anchor moves first, because refreshChrome() reads the window from it.
    anchor_ = cards_[static_cast<std::size_t>(*target)].id();
    scrollToIndex(*target, true);
    refreshChrome();
    emit anchorChanged();
}

// Snaps to the nearest card: an offset of 350 at a pitch of 220 is 1.59, so index 2. The limit at
// lastStart keeps the rail from resting past its last window. The signal is sent even when the
// anchor stays the same.
void DocketRail::settle() {
    // Guards the division by the pitch and the lookup in cards_ below.
    if (cards_.empty() || pitch() <= 0) return;
    const DocketRailPaging window = paging();
    const int lastStart = window.applies ? window.lastStart : 0;
    const int index = std::clamp(static_cast<int>(std::lround(scrollOffset() / pitch())), 0, lastStart);
    anchor_ = cards_[static_cast<std::size_t>(index)].id();
    scrollToIndex(index, true);
    refreshChrome();
    emit anchorChanged();
}

bool DocketRail::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scroller_->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint pixels = wheel->pixelDelta();
        const QPoint angle = wheel->angleDelta();
        // Pixel deltas are used as they are when present; otherwise the angle is halved, so a
        // common wheel notch of 120 moves 60 pixels.
        const double dx = !pixels.isNull() ? pixels.x() : angle.x() / 2.0;
        const double dy = !pixels.isNull() ? pixels.y() : angle.y() / 2.0;
        const bool sideways = std::abs(dx) > std::abs(dy);
        // An up or down scroll goes on to the page (the scroller has no
        // vertical range, so it passes it up).
        if (!sideways && wheel->phase() != Qt::ScrollEnd) return false;
        if (sideways) {
            // A positive delta moves the content right, which lowers the offset. With no animation
            // the cards follow the fingers, and the limits keep a push past an end from building
            // up.
            scroll_->changeWith(std::clamp(scrollOffset() - dx, 0.0,
                                           static_cast<double>(scroller_->horizontalScrollBar()->maximum())),
                                std::nullopt);
        }
        // The gesture's end settles at once; a wheel without phases after a pause.
        if (wheel->phase() == Qt::ScrollEnd) {
            // Stops the pending wait so that the same gesture does not settle twice.
            settleTimer_.stop();
            settle();
        } else {
            settleTimer_.start();
        }
        // Taken here, so the scroll area does not move the bar a second time for the same event.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DocketRail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
    // A new width can change the bar's range, so the rail goes straight back to its anchor's
    // window.
    scrollToIndex(paging().start, false);
}

QSize DocketRail::sizeHint() const {
    const int width = static_cast<int>(std::ceil(pane_));
    return {width, heightForWidth(width)};
}

// The width is ignored: cell heights follow the lattice unit, not the width of the rail.
int DocketRail::heightForWidth(int) const {
    return static_cast<int>(std::ceil(laneHeight() + kTop + kBottom));
}

}  // namespace vantry
