#include "notch/views/NotchCard.h"

#include "docket/DocketLeftoversNotices.h"
#include "docket/views/DocketCardHero.h"
#include "docket/views/DocketText.h"
#include "docket/views/DocketVerb.h"
#include "notch/NotchLeftoversRows.h"
#include "notch/views/NotchDismiss.h"
#include "notch/views/NotchExpansion.h"
#include "notch/views/NotchLeftoversList.h"
#include "ui/ConjunctionList.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace vantry {

namespace {

constexpr double kHeroHeight = DocketCardHero::kLaneHeight;
constexpr double kSectionSpacing = 5;

}  // namespace

// MARK: - Progress bar

NotchProgressBar::NotchProgressBar(const Color& tint, QWidget* parent)
    : QWidget(parent), tint_(tint), sweep_(new QVariantAnimation(this)) {
    setFixedHeight(kHeight);
    sweep_->setStartValue(0.0);
    sweep_->setEndValue(1.0);
    sweep_->setDuration(1400);
    sweep_->setLoopCount(-1);
    connect(sweep_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

bool NotchProgressBar::isRunning() const {
    return sweep_->state() == QAbstractAnimation::Running;
}

void NotchProgressBar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    sweep_->start();
}

void NotchProgressBar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    sweep_->stop();
}

void NotchProgressBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor tint = toQColor(KitEnvironment::of(this).resolve(tint_));
    QColor track = tint;
    track.setAlphaF(tint.alphaF() * 0.2);
    const QRectF bar(0, 0, width(), height());
    painter.setBrush(track);
    painter.drawRoundedRect(bar, height() / 2.0, height() / 2.0);
    const double segment = width() * 0.3;
    const double t = sweep_->currentValue().toDouble();
    const double x = -segment + t * (width() + segment);
    painter.setClipRect(bar);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(x, 0, segment, height()), height() / 2.0, height() / 2.0);
}

// MARK: - Card

NotchCard::NotchCard(NotchCardInputs inputs, std::function<void(const NotchOutcome&)> act,
                     std::function<void(const NotchLeftoversCommit&)> commit,
                     std::function<void(const UninstallSelection&)> write, QWidget* parent)
    : WidgetCard(BentoWidget::bin, WidgetCardLook{WidgetGround::ink, WidgetTone::standard}, nullptr, parent),
      inputs_(std::move(inputs)),
      act_(std::move(act)),
      commit_(std::move(commit)),
      write_(std::move(write)) {
    AccessibleControl::installFactory();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    dismiss_ = new NotchDismiss([this] {
        if (act_) act_(NotchOutcome::skip());
    }, WidgetGround::ink, this);
    rebuildTask();
}

NotchCard::~NotchCard() = default;

void NotchCard::setInputs(NotchCardInputs inputs) {
    const bool sameTask = inputs.announcement == inputs_.announcement;
    const bool samePlan = inputs.plan == inputs_.plan;
    const bool sameSelection = inputs.selection == inputs_.selection;
    const bool sameTail = inputs.tail == inputs_.tail;
    const bool sameOpen = inputs.expanded == inputs_.expanded;
    inputs_ = std::move(inputs);
    if (!sameTask || !samePlan) {
        rebuildTask();
        return;
    }
    if (!sameTail || !sameOpen) rebuildSection();
    else if (!sameSelection && list_) list_->setSelection(inputs_.selection);
    if (!sameTail || !sameSelection) rebuildVerb();
    layOut(width(), inputs_.expanded, true);
    update();
}

DocketSentences NotchCard::sentences() const {
    DocketSentences sentences;
    sentences.id = task_.id;
    if (!task_.ledeEmphasis.empty()) sentences.ledeEmphasis = task_.ledeEmphasis;
    sentences.lede = task_.lede;
    sentences.note = task_.note;
    sentences.warns = task_.irreversible && !inputs_.announcement.isLooking();
    return sentences;
}

bool NotchCard::canCommit() const {
    const auto* offer = inputs_.announcement.asOffer();
    if (!inputs_.plan || !offer || !offer->offer.actionable) return false;
    return !offer->offer.reviewPlan(offer->disposal).removableItems().empty();
}

WidgetTone NotchCard::tone() const {
    return isUrgent(task_.kind) ? WidgetTone::amber : WidgetTone::standard;
}

QString NotchCard::heroLabel() const {
    std::vector<std::string> names;
    for (const auto& subject : inputs_.announcement.subjects()) {
        if (names.size() == 3) break;
        names.push_back(subject.name);
    }
    return names.empty() ? QString() : QString::fromStdString(formatConjunctionList(names));
}

void NotchCard::rebuildTask() {
    const NotchAnnouncement& announcement = inputs_.announcement;
    if (announcement.isLooking()) task_ = DocketLeftoversNotices::looking(announcement.subjects());
    else if (const auto* offer = announcement.asOffer()) task_ = DocketLeftoversNotices::offer(offer->offer, offer->disposal);
    else task_ = DocketLeftoversNotices::access(announcement.asAccess()->offer);
    setLook({WidgetGround::ink, tone()});

    ChildSwap::retire(hero_);
    hero_ = new DocketCardHero(task_.hero, task_.artwork, task_.glyph, task_.value, DocketCardArrangement::lane, this);
    hero_->setTone(tone(), WidgetGround::ink);
    hero_->setAccessibleName(heroLabel());
    hero_->setAttribute(Qt::WA_TransparentForMouseEvents);
    hero_->show();

    const DocketSentences said = sentences();
    ChildSwap::retire(lede_);
    lede_ = new DocketParagraph([said](const ViewEnvironment& environment) { return docketLedeSetting(said, environment); },
                                Color("widget-ink-body"), std::nullopt, this);
    lede_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lede_->show();
    ChildSwap::retire(note_);
    if (!said.note.empty()) {
        note_ = new DocketParagraph(
            [said](const ViewEnvironment& environment) { return docketNoteSetting(said, environment); },
            said.warns ? Color("widget-amber-ink") : Color(ColorToken("widget-ink-body", 0.55)), std::nullopt, this);
        note_->setAttribute(Qt::WA_TransparentForMouseEvents);
        note_->show();
    }

    ChildSwap::retire(progress_);
    if (announcement.isLooking() && !KitEnvironment::of(this).reduceMotion) {
        progress_ = new NotchProgressBar(Color(toneColor(tone(), WidgetGround::ink)), this);
        progress_->setAccessibleName(QString::fromStdString(task_.running.value_or("")));
        progress_->show();
    }
    setCursor(announcement.isLooking() ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // Its header opens the review: named by what it says.
    setAccessibleName(QString::fromStdString(task_.lede));
    rebuildSection();
    rebuildVerb();
    layOut(width(), inputs_.expanded, true);
    update();
}

void NotchCard::review() {
    if (act_) act_(NotchOutcome::review(inputs_.announcement.subjectIDs()));
}

void NotchCard::rebuildSection() {
    ChildSwap::retire(section_);
    list_ = nullptr;
    tail_ = nullptr;
    expansion_ = nullptr;
    if (!inputs_.expanded || inputs_.tail) return;
    section_ = new QWidget(this);
    section_->setCursor(Qt::ArrowCursor);
    if (canCommit()) {
        list_ = new NotchLeftoversList(*inputs_.plan, inputs_.selection, write_, tone(), WidgetGround::ink, section_);
        tail_ = new NotchLeftoversTail(NotchLeftovers::heldBack(inputs_.plan->items), [this] { review(); },
                                       WidgetGround::ink, section_);
    } else {
        expansion_ = new NotchExpansion(inputs_.announcement.subjects(), inputs_.announcement.asOffer() != nullptr,
                                        WidgetGround::ink, section_);
    }
    section_->show();
}

void NotchCard::rebuildVerb() {
    ChildSwap::retire(verb_);
    const NotchAnnouncement& announcement = inputs_.announcement;
    const bool permanent = inputs_.plan && inputs_.plan->disposal == DisposalPreference::permanent;
    if (inputs_.tail) {
        verb_ = new DocketVerb(QString::fromStdString(inputs_.tail->line), std::nullopt, false, DocketVerbTone::reporting,
                               inputs_.tail->glyph, {}, this);
    } else if (canCommit()) {
        const NotchLeftoversCommit commit = NotchLeftovers::commit(*inputs_.plan, inputs_.selection);
        if (commit.subjectIDs.empty()) {
            verb_ = new DocketVerb(tr("Nothing chosen"), std::nullopt, false, DocketVerbTone::reporting, std::nullopt,
                                   {}, this);
        } else {
            const UninstallCommit summary = NotchLeftovers::summary(*inputs_.plan, inputs_.selection);
            verb_ = new DocketVerb(QString::fromStdString(summary.holdLabel()),
                                   permanent ? tr("Keep holding to delete") : tr("Keep holding to move it"), true,
                                   DocketVerbTone::offer, std::string(permanent ? "xmark.bin.fill" : "trash"),
                                   [this, commit] {
                                       if (commit_) commit_(commit);
                                   },
                                   this);
        }
    } else if (announcement.asOffer() || announcement.asAccess()) {
        const bool access = announcement.asAccess() != nullptr;
        std::optional<QString> holding;
        if (task_.holdingVerb) holding = QString::fromStdString(*task_.holdingVerb);
        verb_ = new DocketVerb(QString::fromStdString(task_.verb), holding, task_.irreversible,
                               isUrgent(task_.kind) ? DocketVerbTone::live : DocketVerbTone::offer, std::nullopt,
                               [this, access] {
                                   if (access) {
                                       if (act_) act_(NotchOutcome::openFullDiskAccess());
                                   } else {
                                       review();
                                   }
                               },
                               this);
    } else {
        verb_ = new DocketVerb(QString::fromStdString(task_.running.value_or(task_.verb)), std::nullopt, false,
                               DocketVerbTone::reporting, std::nullopt, {}, this);
    }
    verb_->setAccent(tone(), WidgetGround::ink);
    verb_->setCursor(Qt::ArrowCursor);
    verb_->show();
}

double NotchCard::layOut(double width, bool expanded, bool apply) const {
    const double top = std::max(inputs_.topAnchorHeight, 0.0);
    const double inner = std::max(1.0, width - 2 * kPadding);
    double y = top + kPadding;
    if (apply) hero_->setGeometry(QRectF(kPadding, y, inner, kHeroHeight).toAlignedRect());
    y += kHeroHeight + 10;
    const double ledeWidth = docketLedeWidth(inner);
    const double ledeHeight = lede_->heightForWidth(static_cast<int>(ledeWidth));
    if (apply) lede_->setGeometry(QRectF(kPadding, y, ledeWidth, ledeHeight).toAlignedRect());
    y += ledeHeight;
    if (note_) {
        y += 5;
        const double noteHeight = note_->heightForWidth(static_cast<int>(inner));
        if (apply) note_->setGeometry(QRectF(kPadding, y, inner, noteHeight).toAlignedRect());
        y += noteHeight;
    }
    if (progress_) {
        y += 5;
        if (apply) progress_->setGeometry(QRectF(kPadding, y, inner, NotchProgressBar::kHeight).toAlignedRect());
        y += NotchProgressBar::kHeight;
    }
    if (expanded && !inputs_.tail) {
        y += 10;
        double sectionHeight = 0;
        if (canCommit()) {
            // Measured without the widgets when the card is at rest.
            const double listHeight =
                list_ ? list_->heightForWidth(static_cast<int>(inner))
                      : NotchLeftoversList(*inputs_.plan, inputs_.selection, {}).heightForWidth(static_cast<int>(inner));
            const double tailHeight = tail_ ? tail_->sizeHint().height()
                                            : NotchLeftoversTail(NotchLeftovers::heldBack(inputs_.plan->items), {})
                                                  .sizeHint()
                                                  .height();
            if (apply && list_) {
                list_->setGeometry(0, 0, static_cast<int>(inner), static_cast<int>(listHeight));
                tail_->setGeometry(0, static_cast<int>(listHeight + kSectionSpacing), static_cast<int>(inner),
                                   static_cast<int>(tailHeight));
            }
            sectionHeight = listHeight + kSectionSpacing + tailHeight;
        } else {
            sectionHeight = expansion_ ? expansion_->heightForWidth(static_cast<int>(inner))
                                       : NotchExpansion(inputs_.announcement.subjects(),
                                                        inputs_.announcement.asOffer() != nullptr)
                                             .heightForWidth(static_cast<int>(inner));
            if (apply && expansion_) expansion_->setGeometry(0, 0, static_cast<int>(inner), static_cast<int>(sectionHeight));
        }
        if (apply && section_) section_->setGeometry(QRectF(kPadding, y, inner, sectionHeight).toAlignedRect());
        y += sectionHeight;
    }
    y += 10;
    if (apply && verb_) {
        const double verbWidth = std::min<double>(verb_->sizeHint().width(), inner);
        verb_->setGeometry(QRectF(kPadding, y, verbWidth, DocketVerb::kHeight).toAlignedRect());
    }
    y += DocketVerb::kHeight + kPadding;
    if (apply) {
        dismiss_->move(static_cast<int>(width - kDismissInset - NotchDismiss::kSide), static_cast<int>(top + kDismissInset));
        dismiss_->raise();
        dismiss_->setRevealed(inputs_.pointerInside && (!inputs_.tail || inputs_.tail->settled));
    }
    return std::ceil(y);
}

double NotchCard::heightFor(double width, bool expanded) const {
    return layOut(width, expanded, false);
}

int NotchCard::heightForWidth(int width) const {
    return static_cast<int>(heightFor(width, inputs_.expanded));
}

QSize NotchCard::sizeHint() const {
    return {340, heightForWidth(340)};
}

QRect NotchCard::headerRect() const {
    if (inputs_.announcement.isLooking()) return {};
    const QRect header = hero_->geometry().united(lede_->geometry());
    return note_ ? header.united(note_->geometry()) : header;
}

void NotchCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && headerRect().contains(event->position().toPoint())) {
        event->accept();
        review();
        return;
    }
    WidgetCard::mouseReleaseEvent(event);
}

void NotchCard::resizeEvent(QResizeEvent* event) {
    WidgetCard::resizeEvent(event);
    layOut(width(), inputs_.expanded, true);
}

void NotchCard::paintEvent(QPaintEvent*) {
    // The announcement view paints the black ground.
}

}  // namespace vantry
