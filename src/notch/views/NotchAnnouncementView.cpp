#include "notch/views/NotchAnnouncementView.h"

#include "notch/views/NotchCard.h"
#include "ui/DesignTokens.h"
#include "ui/services/IconCaches.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace vantry {

void seedRememberedIcons(const NotchAnnouncement& announcement) {
    for (const auto& subject : announcement.subjects()) {
        if (!subject.iconPNG || subject.iconPNG->empty()) continue;
        if (rememberedIconImageCache().value(subject.id) || rememberedIconDataCache().value(subject.id)) continue;
        rememberedIconDataCache().insert(
            QByteArray(reinterpret_cast<const char*>(subject.iconPNG->data()),
                       static_cast<qsizetype>(subject.iconPNG->size())),
            subject.id);
    }
}

NotchAnnouncementView::NotchAnnouncementView(NotchPanelRoot root, QWidget* parent)
    : QWidget(parent),
      root_(std::move(root)),
      width_(new MotionScope(tokens::notchSpring, 12, this)),
      height_(new MotionScope(tokens::notchSpring, 12, this)),
      radius_(new MotionScope(tokens::notchSpring, 12, this)),
      opacity_(new MotionScope(tokens::notchSpring, 0, this)) {
    AccessibleControl::installFactory();
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setAccessibleName(accessibleLabel());
    seedRememberedIcons(root_.announcement);
    reset();
    card_ = new NotchCard(
        {root_.announcement, plan(), selection_, false, false, root_.topAnchorHeight, tail_},
        [this](const NotchOutcome& outcome) {
            if (root_.act) root_.act(outcome);
        },
        [this](const NotchLeftoversCommit& commit) { commitFromCard(commit); },
        [this](const UninstallSelection& selection) {
            selection_ = selection;
            refreshCard();
        },
        this);
    for (MotionScope* scope : {width_, height_, radius_, opacity_}) {
        connect(scope, &MotionScope::valueChanged, this, [this] {
            placeCard();
            update();
            emit shapeChanged();
        });
    }
    // The way out ends when the fade has run its course.
    connect(&opacity_->animation(), &QAbstractAnimation::finished, this, [this] {
        if (root_.leaving && !arrived_ && !retractReported_) {
            retractReported_ = true;
            if (root_.onRetracted) root_.onRetracted();
        }
    });
    measure();
    morph(false);
    if (root_.report) settle(*root_.report);
    if (root_.leaving) leave();
}

NotchAnnouncementView::~NotchAnnouncementView() {
    cancelWithdrawal();
}

std::optional<UninstallReviewPlan> NotchAnnouncementView::plan() const {
    const auto* offer = root_.announcement.asOffer();
    if (!offer) return std::nullopt;
    return offer->offer.reviewPlan(offer->disposal);
}

void NotchAnnouncementView::reset() {
    const auto planned = plan();
    const auto* offer = root_.announcement.asOffer();
    const bool latches = offer && offer->offer.actionable && planned && !planned->removableItems().empty();
    engagement_ = {false, false, latches};
    tail_.reset();
    cancelWithdrawal();
    selection_ = {};
    if (planned) selection_.selectAll(*planned);
}

void NotchAnnouncementView::setRoot(NotchPanelRoot root) {
    const bool changedAnnouncement = !(root.announcement == root_.announcement);
    const bool changedReport = root.report != root_.report;
    const bool startsLeaving = root.leaving && !root_.leaving;
    const auto before = plan();
    const UninstallSelection was = selection_;
    const NotchEngagement engaged = engagement_;
    const std::vector<std::string> shownIDs = root_.announcement.subjectIDs();
    root_ = std::move(root);
    if (changedAnnouncement) {
        seedRememberedIcons(root_.announcement);
        reset();
        // An offer that grew in place to more apps keeps what the reader
        // had open and unticked of the apps it showed.
        const auto now = plan();
        const bool grew = root_.announcement.concernsAny({shownIDs.begin(), shownIDs.end()});
        if (before && now && grew && !root_.leaving) {
            engagement_.pointerInside = engaged.pointerInside;
            engagement_.latched = engaged.latched && engagement_.latches;
            const auto ticked = was.selectedItems(before->items);
            for (const auto& item : before->items) {
                const bool kept = std::ranges::any_of(ticked, [&](const UninstallItem& t) { return t.path == item.path; });
                if (!kept) selection_.setPath(item.path, false, now->items);
            }
        }
    }
    refreshCard();
    if (changedReport && root_.report) settle(*root_.report);
    if (startsLeaving) leave();
}

void NotchAnnouncementView::pointer(bool inside) {
    if (inside == engagement_.pointerInside) return;
    engagement_.pointer(inside);
    if (root_.onPointerInside) root_.onPointerInside(inside);
    if (!inside) armWithdrawal(true);
    refreshCard();
}

void NotchAnnouncementView::commitFromCard(const NotchLeftoversCommit& commit) {
    // One commit per announcement.
    if (tail_ || commit.subjectIDs.empty()) return;
    if (root_.commit) root_.commit(commit);
    const auto* offer = root_.announcement.asOffer();
    tail_ = NotchTail::inProgress(commit.bytes, offer ? std::optional(offer->disposal) : std::nullopt);
    refreshCard();
}

void NotchAnnouncementView::settle(const NotchLeftoversReceipt& receipt) {
    tail_ = NotchTail::settledBy(receipt);
    refreshCard();
    armWithdrawal(true);
}

void NotchAnnouncementView::cancelWithdrawal() {
    if (withdrawal_ != 0) KitTimers::cancel(withdrawal_);
    withdrawal_ = 0;
}

void NotchAnnouncementView::armWithdrawal(bool extension) {
    cancelWithdrawal();
    if (!tail_ || !tail_->settled) return;
    withdrawal_ = KitTimers::after(kWithdrawal, this, [this, extension] {
        withdrawal_ = 0;
        if (extension && engagement_.pointerInside) {
            armWithdrawal(false);
            return;
        }
        if (root_.act) root_.act(NotchOutcome::done());
    });
}

void NotchAnnouncementView::leave() {
    cancelWithdrawal();
    arrived_ = false;
    retractReported_ = false;
    const bool reduce = KitEnvironment::systemReduceMotion() || KitEnvironment::of(this).reduceMotion;
    morph(!reduce);
    if (reduce || !opacity_->isAnimating()) {
        retractReported_ = true;
        if (root_.onRetracted) root_.onRetracted();
    }
}

void NotchAnnouncementView::refreshCard() {
    if (!card_) return;
    card_->setInputs({root_.announcement, plan(), selection_, engagement_.open(), engagement_.pointerInside,
                      root_.topAnchorHeight, tail_});
    measure();
    morph(true);
}

void NotchAnnouncementView::measure() {
    const double width = std::max(1.0, root_.maxWidth);
    glance_ = card_->heightFor(width, false);
    const double full = card_->heightFor(width, true);
    if (full != full_) {
        full_ = full;
        if (root_.onHeight) root_.onHeight(full_);
    }
}

void NotchAnnouncementView::morph(bool animated) {
    const bool open = engagement_.open();
    const double width = arrived_ ? root_.maxWidth : std::max(root_.topAnchorWidth, 12.0);
    const double height = arrived_ ? (open ? full_ : glance_) : std::max(root_.topAnchorHeight, 12.0);
    const double radius = arrived_ ? (open ? 18 : 16) : 12;
    const bool reduce = KitEnvironment::of(this).reduceMotion;
    const std::pair<MotionScope*, double> targets[] = {
        {width_, std::max(0.0, width)}, {height_, std::max(0.0, height)}, {radius_, radius}, {opacity_, arrived_ ? 1.0 : 0.0}};
    for (const auto& [scope, target] : targets) {
        if (animated && !reduce) scope->changeWith(target, tokens::notchSpring);
        else scope->changeWith(target, std::nullopt);
    }
    placeCard();
    update();
    emit shapeChanged();
}

QSizeF NotchAnnouncementView::drawnSize() const {
    return {width_->value(), height_->value()};
}

double NotchAnnouncementView::drawnRadius() const {
    return radius_->value();
}

double NotchAnnouncementView::drawnOpacity() const {
    return opacity_->value();
}

QPainterPath NotchAnnouncementView::shape() const {
    // Scaled to 0.9 about the top centre while it has not arrived.
    const double scale = 0.9 + 0.1 * std::clamp(opacity_->value(), 0.0, 1.0);
    const double w = width_->value() * scale;
    const double h = height_->value() * scale;
    const double r = std::min({radius_->value() * scale, w / 2, h});
    const double x = (width() - w) / 2;
    QPainterPath path;
    path.moveTo(x, 0);
    path.lineTo(x + w, 0);
    path.lineTo(x + w, h - r);
    path.quadTo(x + w, h, x + w - r, h);
    path.lineTo(x + r, h);
    path.quadTo(x, h, x, h - r);
    path.closeSubpath();
    return path;
}

void NotchAnnouncementView::placeCard() {
    if (!card_) return;
    const double width = std::max(1.0, root_.maxWidth);
    const double height = card_->heightFor(width, engagement_.open());
    card_->setGeometry(QRectF((this->width() - width) / 2, 0, width, height).toAlignedRect());
    // Before arrival the open content is cut to the housing's size.
    const QPainterPath outline = shape().translated(-card_->pos());
    const QPolygon polygon = outline.toFillPolygon().toPolygon();
    if (!polygon.isEmpty()) card_->setMask(QRegion(polygon));
    card_->setVisible(opacity_->value() > 0.01 && !polygon.isEmpty());
}

void NotchAnnouncementView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (appeared_) return;
    appeared_ = true;
    if (root_.leaving) return;
    arrived_ = true;
    morph(true);
}

void NotchAnnouncementView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    pointer(true);
}

void NotchAnnouncementView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    pointer(false);
}

void NotchAnnouncementView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCard();
    emit shapeChanged();
}

void NotchAnnouncementView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(std::clamp(opacity_->value(), 0.0, 1.0));
    painter.fillPath(shape(), Qt::black);
}

}  // namespace vantry
