/*
 * Shows the digest as a header, a rail of cards and a foot, placed by hand in one column, and
 * wraps that column in a scrolling page with the header pinned on top. State signals lead to the
 * band's refresh, which rereads the state and the context, stops if nothing shown would differ,
 * and otherwise rebuilds, measures and places. Clicks go the other way, to the context's
 * callbacks, the environment's services or the state. The page takes the header out of the band
 * and reserves its height through the band's top margin. One optional item id decides which sheet
 * is open.
 */
#include "docket/views/DocketBand.h"

#include "clean/services/CleanServicing.h"
#include "docket/services/DocketServicing.h"
#include "docket/services/DocketState.h"
#include "model/services/AppServices.h"
#include "docket/views/DocketCard.h"
#include "docket/views/DocketSheets.h"
#include "quicktools/views/QuickActionSheet.h"
#include "quicktools/views/QuickPlungePanel.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ClearScrollArea.h"
#include "ui/views/DetailSheet.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/SeenRefresh.h"

#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace vantry {

namespace {

// Ids of the sheets the page opens. The explain id is only a prefix, with a colon and the task's
// id after it; the review is what the sheet builder falls back to when no other id matches.
const QString kReviewItem = QStringLiteral("docket");
const QString kExplainItem = QStringLiteral("explain");
const QString kRecordItem = QStringLiteral("cleanRecord");

// Behind the pinned header: the page's ground, then 34 of it fading out below.
class HeaderScrim : public QWidget {
public:
    explicit HeaderScrim(DocketHeaderScroll* scroll, QWidget* parent) : QWidget(parent), scroll_(scroll) {
        // The scrim lies over the scrolling content, so mouse events have to pass through to the
        // cards beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(scroll_, &DocketHeaderScroll::travelledChanged, this, qOverload<>(&QWidget::update));
    }
    static constexpr double kFade = 34;

protected:
    void paintEvent(QPaintEvent*) override {
        const double opacity = DocketHeaderCollapse::scrimOpacity(scroll_->travelled());
        if (opacity <= 0) return;
        QPainter painter(this);
        painter.setOpacity(opacity);
        const QColor ground = toQColor(KitEnvironment::of(this).color(tokens::overviewGround1));
        // The page makes this widget kFade taller than the inset and header together, so the solid
        // part ends at the header's bottom edge: an inset of 24 and a header of 116 give a height
        // of 174, solid down to 140 and fading over the last 34.
        const double solid = std::max(height() - kFade, 0.0);
        painter.fillRect(QRectF(0, 0, width(), solid), ground);
        QLinearGradient fade(QPointF(0, solid), QPointF(0, height()));
        // The same colour with no alpha, so the fade changes in opacity and not in hue.
        QColor clear = ground;
        clear.setAlphaF(0);
        fade.setColorAt(0, ground);
        fade.setColorAt(1, clear);
        painter.fillRect(QRectF(0, solid, width(), kFade), fade);
    }

private:
    DocketHeaderScroll* scroll_;
};

std::set<std::string> endingIDs(const DocketState& state) {
    std::set<std::string> ids;
    for (const auto& [id, ending] : state.endings()) ids.insert(id);
    return ids;
}

}  // namespace

DocketBand::DocketBand(DocketState& state, DocketBandContext context, DocketHeaderScroll* scroll, QWidget* parent)
    : QWidget(parent), state_(state), context_(std::move(context)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    const Docket& docket = state_.docket();
    // The header starts with the words and mood of the state as it is now; later changes reach it
    // through refresh.
    header_ = new DocketPageHeader(scroll, expression(), context_.words ? context_.words(docket) : DocketHeaderWords{},
                                   reviewLabel(), context_.asksAbout && context_.asksAbout(),
                                   [this] {
                                       // The callback is copied to a local before it runs, so the
                                       // function object outlives the call even if the call
                                       // destroys this band. The band's other click callbacks are
                                       // copied for the same reason.
                                       const auto review = context_.review;
                                       if (review) review();
                                   },
                                   this);
    DocketRailActions actions;
    actions.act = [this](const DocketTask& task) { perform(task); };
    actions.explain = [this](const DocketTask& task) {
        const auto explain = context_.explain;
        if (explain) explain(task);
    };
    // A skip is stored by the task's id, a mute by its muteKey. Neither removes a card here: the
    // band does not listen to skippedChanged or mutedChanged, so the rail changes when a newly
    // assembled digest is set.
    actions.skip = [this](const DocketTask& task) { state_.skip(task.id); };
    actions.mute = [this](const DocketTask& task) { state_.mute(task.muteKey); };
    actions.anytime = [this](DocketAnytime anytime) {
        if (anytime == DocketAnytime::ask) {
            ask();
        } else if (const auto checkup = context_.checkup) {
            checkup();
        }
    };
    actions.openRecord = [this] {
        // The receipt ends before the record opens, so the receipt's card and the pleased mood do
        // not wait for its time to run out.
        state_.clearReceipt();
        const auto open = context_.openRecord;
        if (open) open();
    };
    rail_ = new DocketRail(railSlots(), lattice(), width(), std::move(actions), this);
    rebuildFoot();
    // The docket is read again with the Overview's rounds: a window off screen shows it once seen.
    seen_ = new SeenRefresh(this, [this] { refresh(); });
    // Connected only after seen_ exists, because refreshWhenSeen uses it without a test.
    connect(&state_, &DocketState::docketChanged, this, &DocketBand::refreshWhenSeen);
    connect(&state_, &DocketState::receiptChanged, this, &DocketBand::refreshWhenSeen);
    connect(&state_, &DocketState::endingsChanged, this, &DocketBand::refreshWhenSeen);
    // Once a page has adopted the header, it can be destroyed before the band. With header_ null,
    // refresh, heightForWidth and the band's relayout leave it out.
    connect(header_, &QObject::destroyed, this, [this] { header_ = nullptr; });
}

// The header is a child: QWidget deletes it after this object's own part is
// gone, and its `destroyed` would reach into what is left.
DocketBand::~DocketBand() {
    if (header_) disconnect(header_, &QObject::destroyed, this, nullptr);
}

void DocketBand::releaseHeader() {
    // This gives up only the placing and measuring. The band goes on setting the header's words,
    // mood and labels in refresh, and the header stays its child until someone gives it another
    // parent.
    ownsHeader_ = false;
    relayout();
}

BentoLattice DocketBand::lattice() const {
    // A pane 1080 wide leaves 1000 for the columns; one narrower than 80 gives 0, not a negative
    // width.
    return BentoLattice(std::max(width() - 2 * kMargin, 0.0));
}

void DocketBand::perform(const DocketTask& task) {
    if (const auto perform = context_.perform) {
        perform(task);
    } else if (AppServices* services = KitEnvironment::of(this).services; services && services->docket) {
        services->docket->perform(task);
    }
}

void DocketBand::ask() {
    if (const auto ask = context_.ask) {
        ask();
    } else if (AppServices* services = KitEnvironment::of(this).services; services && services->docket) {
        services->docket->askFromDocket();
    }
}

std::optional<std::string> DocketBand::lastCleaned() const {
    // A callback in the context has the last word: if it returns nothing, the clean service's
    // history is not consulted.
    if (context_.lastCleaned) return context_.lastCleaned();
    const AppServices* services = KitEnvironment::of(this).services;
    if (!services || !services->clean) return std::nullopt;
    return docketLastCleaned(services->clean->history(), std::chrono::system_clock::now());
}

bool DocketBand::cleaning() const {
    if (context_.cleaning) return context_.cleaning();
    const AppServices* services = KitEnvironment::of(this).services;
    return services && services->clean && services->clean->isCleaning();
}

std::vector<DocketRailCard> DocketBand::railSlots() const {
    const std::optional<std::string> lastCleaned = this->lastCleaned();
    // The slots are worked out afresh from the state on each call, so refresh can compare them
    // with the cards the rail holds.
    return docketRailSlots(state_.docket(), lattice().columns, state_.receiptFor(), endingIDs(state_), lastCleaned);
}

VantryExpression DocketBand::expression() const {
    const Docket& docket = state_.docket();
    // The order of these tests is the priority of the moods. A running cleanup hides a receipt,
    // and a receipt hides an urgent task: just after a verb the mood is pleased even if another
    // urgent task waits, and it turns concerned once the receipt is cleared.
    if (!docket.looked) return VantryExpression::looking;
    if (cleaning()) return VantryExpression::working;
    if (state_.receiptFor()) return VantryExpression::pleased;
    if (hasUrgentTask(docket.tasks)) return VantryExpression::concerned;
    return VantryExpression::calm;
}

std::optional<QString> DocketBand::reviewLabel() const {
    const Docket& docket = state_.docket();
    const std::size_t count = docket.tasks.size();
    // One task needs no review of all. With five tasks the label is "Review all 5" if the words
    // say they need the user now, otherwise plain "Review all"; without a words callback it is the
    // plain one.
    if (count < 2) return std::nullopt;
    const bool now = context_.words && context_.words(docket).needsYouNow;
    return now ? tr("Review all %1").arg(count) : tr("Review all");
}

void DocketBand::refreshWhenSeen() { seen_->request(); }

void DocketBand::refresh() {
    bool headerMoved = false;
    if (header_) {
        // The old values are taken before the setters run, to tell whether the header may need
        // another height. The label counts only by being there or not, so going from 4 to 5 tasks
        // does not by itself move anything, and neither does a new mood. A header placed by the
        // page never counts here.
        const DocketHeaderWords words = header_->words();
        const bool asked = header_->asksAbout();
        const bool reviewed = header_->reviewLabel().has_value();
        header_->setExpression(expression());
        if (context_.words) header_->setWords(context_.words(state_.docket()));
        header_->setReviewLabel(reviewLabel());
        header_->setAsksAbout(context_.asksAbout && context_.asksAbout());
        headerMoved = ownsHeader_ && (words != header_->words() || asked != header_->asksAbout() ||
                                      reviewed != header_->reviewLabel().has_value());
    }
    // The digest refreshes with every reading; one that shows what is shown
    // already places and measures nothing.
    std::vector<DocketRailCard> cards = railSlots();
    // The top margin belongs to the comparison because the page moves the content by changing it:
    // the cards can be equal and still have to be placed lower.
    const std::tuple shownAt{width(), contentsMargins().top()};
    if (!headerMoved && shownAt == refreshedAt_ && rail_->lattice() == lattice() && cards == rail_->cards() &&
        footFrom() == footMadeFrom_)
        return;
    refreshedAt_ = shownAt;
    // The lattice goes in before the cards, so the rail has the current columns when it receives
    // them.
    rail_->setGeometryInputs(lattice(), width());
    rail_->setCards(std::move(cards));
    rebuildFoot();
    // Measured after the cards and the foot are replaced, since both add to the height. This also
    // stores the height that the last test of this method compares with the band's actual one.
    askForLayoutIfMoved();
    relayout();
    // Taller now (the foot arrived, the rail grew): the page's layout gives
    // the band its height at once, so nothing shows placed beyond its edge
    // until the posted request is handled.
    if (height() < laidOut_.second && parentWidget() && parentWidget()->layout()) parentWidget()->layout()->activate();
}

void DocketBand::askForLayoutIfMoved() {
    // The digest refreshes with every reading: the page lays out again only
    // when the band's height moved.
    const std::pair laidOut{width(), heightForWidth(width())};
    if (laidOut == laidOut_) return;
    laidOut_ = laidOut;
    updateGeometry();
}

std::optional<std::tuple<int, std::vector<DocketWithheld>, bool>> DocketBand::footFrom() const {
    const Docket& docket = state_.docket();
    std::optional<std::tuple<int, std::vector<DocketWithheld>, bool>> from;
    // No value means no foot yet, which differs from a foot with nothing set aside, nothing
    // withheld and no tasks.
    if (docket.looked) from.emplace(docket.putAside + docket.silenced, docket.withheld, !docket.tasks.empty());
    return from;
}

void DocketBand::rebuildFoot() {
    const Docket& docket = state_.docket();
    auto from = footFrom();
    // An unchanged foot is kept as the same widget. The second test makes sure that a foot exists
    // exactly when there is something to make it from.
    if (from == footMadeFrom_ && (foot_ != nullptr) == from.has_value()) return;
    footMadeFrom_ = from;
    ChildSwap::retire(foot_);
    if (!docket.looked) return;
    foot_ = new DocketAnytimeFoot(
        docket.putAside + docket.silenced, docket.withheld, !docket.tasks.empty(),
        [this] {
            const auto review = context_.review;
            if (review) review();
        },
        [this] {
            const auto checkup = context_.checkup;
            if (checkup) checkup();
        },
        [this] { ask(); }, this);
    // Qt leaves a child hidden when it is added to a parent already on screen, so the new foot has
    // to be shown explicitly.
    foot_->show();
}

QSize DocketBand::sizeHint() const {
    return {1080, heightForWidth(1080)};
}

int DocketBand::heightForWidth(int width) const {
    // Has to agree with the inner width in relayout, or the header and foot would be measured at
    // one width and placed at another.
    const double inner = std::min(std::max(width - 2 * kMargin, 1.0), DocketPageHeader::kMaxWidth);
    double height = contentsMargins().top();
    if (ownsHeader_ && header_) height += header_->heightForWidth(static_cast<int>(inner));
    // The rail counts in full here, while relayout lets its top and bottom padding overlap its
    // neighbours, so a band with a foot has that much room left below it.
    height += rail_->heightForWidth(width);
    if (foot_) height += foot_->heightForWidth(static_cast<int>(inner));
    // Rounded up, so a fractional height does not cut off the last row of pixels.
    return static_cast<int>(std::ceil(height));
}

void DocketBand::relayout() {
    const double inner = std::min(std::max(width() - 2 * kMargin, 1.0), DocketPageHeader::kMaxWidth);
    // Header and foot share a centred column: past the maximum width, extra space is split evenly
    // between the sides. The rail gets the band's full width instead.
    const double left = (width() - inner) / 2;
    double y = contentsMargins().top();
    if (ownsHeader_ && header_) {
        const int height = header_->heightForWidth(static_cast<int>(inner));
        header_->setGeometry(QRectF(left, y, inner, height).toRect());
        y += height;
    }
    rail_->setGeometryInputs(lattice(), width());
    const int railHeight = rail_->heightForWidth(width());
    // The rail reaches 10 above its cards, into the header's bottom padding.
    rail_->setGeometry(0, static_cast<int>(y - DocketRail::kTop), width(), railHeight);
    // Only the cards' own height moves y on. With y at 200 the rail starts at 190, its cards at
    // 200, and the foot directly under the cards, over the rail's bottom padding.
    y += railHeight - DocketRail::kTop - DocketRail::kBottom;
    if (foot_) foot_->setGeometry(QRectF(left, y, inner, foot_->heightForWidth(static_cast<int>(inner))).toRect());
}

void DocketBand::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The page has just laid the band out at this width, for what it holds now.
    laidOut_ = {width(), heightForWidth(width())};
    // The bones follow the columns the new width gives.
    if (!state_.docket().looked && rail_->cards().size() != static_cast<std::size_t>(lattice().columns)) {
        // Before the first look the number of bones equals the number of columns, so a width that
        // changes the columns needs a new set of slots. Real cards are kept and only get the new
        // lattice in relayout.
        rail_->setGeometryInputs(lattice(), width());
        rail_->setCards(railSlots());
    }
    relayout();
    // The rail's cards take their height from the new columns.
    askForLayoutIfMoved();
}

DocketPage::DocketPage(DocketState& state, DocketBandContext context, QWidget* parent)
    : QWidget(parent),
      state_(state),
      scroll_(new DocketHeaderScroll(this)),
      scroller_(new ClearScrollArea(this)),
      body_(nullptr),
      scrim_(nullptr) {
    // Copied out before the context is moved into the band, because the review sheet needs it
    // later.
    const auto waitingPhrase = context.waitingPhrase;
    context.explain = [this](const DocketTask& task) { explain(task); };
    context.review = [this] { openReview(); };
    // The record opens Quick Plunge's panel, whose link goes where the record went.
    std::function<void()> seeClean = std::move(context.openRecord);
    // Replaced only after the caller's callback has been moved into seeClean; the other way round,
    // the panel's link would reopen the panel.
    context.openRecord = [this] { openRecord(); };
    band_ = new DocketBand(state_, std::move(context), scroll_);
    // From here the page places the header. The band must not count its height as well, since the
    // top margin already reserves it.
    band_->releaseHeader();
    body_ = new QWidget;
    auto* column = new QVBoxLayout(body_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(band_);
    // The stretch takes the spare height of a tall page, so the band stays at the top at its own
    // height.
    column->addStretch(1);
    scroller_->setWidget(body_);
    scrim_ = new HeaderScrim(scroll_, this);
    band_->header()->setParent(this);
    // Changing a widget's parent hides it in Qt, so the header has to be shown again.
    band_->header()->show();
    connect(scroller_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { scroll_->setTravelled(value); });
    connect(scroll_, &DocketHeaderScroll::travelledChanged, this, &DocketPage::relayout);

    Binding<std::optional<QString>> item{[this] { return opened_; },
                                         [this](std::optional<QString> value) {
                                             opened_ = value;
                                             // An empty value is the sheet closing; the explained
                                             // task goes with it.
                                             if (!value) explained_.reset();
                                         }};
    sheets_ = new DetailSheetPresenter(this, std::move(item), [this, waitingPhrase, seeClean](const QString& which) -> QWidget* {
        if (which == kRecordItem) return new QuickPlungePanel(seeClean);
        // The task is tested as well as the id because the next step dereferences it.
        if (which.startsWith(kExplainItem) && explained_) {
            return new QuickActionSheet(
                docketTaskSheet(*explained_, [this](const DocketTask& task) { band_->perform(task); }, state_));
        }
        return new DocketReviewSheet(state_.docket(), state_, [this](const DocketTask& task) { explain(task); },
                                     waitingPhrase);
    });
}

void DocketPage::setBelow(QWidget* below) {
    auto* column = static_cast<QVBoxLayout*>(body_->layout());
    ChildSwap::retire(below_);
    below_ = below;
    // Index 1 lies between the band and the stretch. Passing null just takes the old widget away.
    if (below_) column->insertWidget(1, below_);
}

void DocketPage::openReview() {
    explained_.reset();
    opened_ = kReviewItem;
    sheets_->refresh();
}

void DocketPage::openRecord() {
    explained_.reset();
    opened_ = kRecordItem;
    sheets_->refresh();
}

void DocketPage::explain(const DocketTask& task) {
    // The task is stored before the refresh, because building the sheet reads it. A task with id
    // "a7" opens the item "explain:a7".
    explained_ = task;
    // An item of its own per task, so another task's sheet replaces this one.
    opened_ = kExplainItem + QString::fromStdString(":" + task.id);
    sheets_->refresh();
}

void DocketPage::relayout() {
    DocketPageHeader* header = band_->header();
    const double inner = std::min(std::max(width() - 2 * DocketBand::kMargin, 1.0), DocketPageHeader::kMaxWidth);
    const double left = (width() - inner) / 2;
    const int headerHeight = header->heightForWidth(static_cast<int>(inner));
    header->setGeometry(QRectF(left, kTopInset, inner, headerHeight).toRect());
    scrim_->setGeometry(QRectF(0, 0, width(), kTopInset + headerHeight + HeaderScrim::kFade).toRect());
    // The content starts below the header as it stands unfolded.
    if (scroll_->travelled() == 0 && band_->contentsMargins().top() != kTopInset + headerHeight) {
        // Set only at the top of the scroll. A header that unfolds to 116 reserves 140; taking the
        // height of a folded one would pull the content up while the user scrolls.
        band_->setContentsMargins(0, kTopInset + headerHeight, 0, 0);
        // A new margin alone does not move the rail and foot, which are placed by hand.
        band_->refresh();
    }
    // The stacking order from below is content, scrim, header, then an open sheet.
    scrim_->raise();
    header->raise();
    // An open sheet stays over the pinned header, whatever moved it since.
    if (sheets_ && sheets_->panel()) sheets_->panel()->raise();
}

bool DocketPage::event(QEvent* event) {
    // The pinned header asks again when its words change (a verdict that now
    // takes two lines): it and the band under it move to the new height.
    if (event->type() == QEvent::LayoutRequest) relayout();
    return QWidget::event(event);
}

void DocketPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scroller_->setGeometry(rect());
    relayout();
}

// The next observe then builds the order from an empty list, not from the one the user last saw.
void DocketPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each time the page comes on screen the remembered order starts afresh.
    state_.setFrozen({});
}

}  // namespace vantry
