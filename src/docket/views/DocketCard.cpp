#include "docket/views/DocketCard.h"
#include "ui/views/GraphicsEffects.h"

#include "docket/views/DocketText.h"
#include "docket/views/DocketVerb.h"
#include "overview/views/WidgetEmberLayer.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/Shimmer.h"
#include "ui/views/SymbolImage.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

constexpr double kHeroHeight = 34;
constexpr double kDecisionsEdge = 24;
constexpr double kDecisionsInset = 9;
constexpr double kRowVerbMaxWidth = 128;
// What a row's texts keep beside a verb that takes more than its 128.
constexpr double kRowTextFloor = 80;
constexpr double kRowPadV = 11;
constexpr double kRowPadH = 12;
constexpr double kRowSpacing = 12;
constexpr double kChevronDisc = 19;
constexpr double kChevronInset = 13;

double reserved(double value) {
    return std::isfinite(value) ? std::max(value, 0.0) : 0;
}

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(color.alphaF() * alpha));
    return color;
}

QColor mixed(const QColor& from, const QColor& to, double amount) {
    auto lerp = [amount](float a, float b) { return static_cast<float>(a + (b - a) * amount); };
    return QColor::fromRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()),
                            lerp(from.blueF(), to.blueF()), lerp(from.alphaF(), to.alphaF()));
}

// The colour of a record's check and a hovered offer's symbol, in a lane:
// the tone as it stands on paper, where lanes always are.
ColorName laneMark(WidgetTone tone) {
    return toneColor(tone, WidgetGround::paper);
}

}  // namespace

DocketSentences DocketCardContent::sentences() const {
    if (const auto* job = std::get_if<Job>(&value)) return DocketSentences::of(job->task, job->working);
    if (const auto* record = std::get_if<DocketRecord>(&value)) return DocketSentences::ofRecord("record", *record);
    return DocketSentences::ofAnytime(std::get<DocketAnytimeVerb>(value));
}

bool DocketCardContent::isWorkingJob() const {
    const auto* job = std::get_if<Job>(&value);
    return job && job->working;
}

DocketCard::DocketCard(DocketCardContent content, DocketCardArrangement arrangement,
                       DocketTextReservation reservation, std::optional<DocketDecisions> decisions,
                       std::function<void()> open, std::function<void()> act, QWidget* parent)
    : QWidget(parent),
      content_(std::move(content)),
      arrangement_(arrangement),
      reservation_(reservation),
      decisions_(std::move(decisions)),
      open_(std::move(open)),
      act_(std::move(act)),
      hover_(new MotionScope(tokens::hoverEase, 0, this)) {
    AccessibleControl::installFactory();
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    if (const auto* job = std::get_if<DocketCardContent::Job>(&content_.value)) {
        hero_ = new DocketCardHero(job->task.hero, job->task.artwork, job->task.glyph, job->task.value, arrangement_,
                                   this);
    }
    const DocketSentences sentences = content_.sentences();
    const bool row = !lane();
    lede_ = new DocketParagraph(
        [this, sentences, row](const ViewEnvironment& environment) {
            DocketTextSetting setting = docketLedeSetting(sentences, environment);
            setting.oneLine = row && !rowWraps_;
            return setting;
        },
        row ? Color(tokens::inkLabel) : Color("widget-ink"), std::nullopt, this);
    note_ = new DocketParagraph(
        [sentences, row](const ViewEnvironment& environment) {
            DocketTextSetting setting = docketNoteSetting(sentences, environment);
            setting.oneLine = row;
            return setting;
        },
        sentences.warns ? (row ? Color(tokens::amberText) : Color("widget-amber-paper"))
                        : (row ? Color(tokens::inkMuted) : Color(ColorToken("widget-ink", 0.62))),
        std::nullopt, this);
    buildVerb();

    if (decisions_ && lane() && !content_.isWorkingJob()) {
        decisionsButton_ = new DocketDecisionsButton(*decisions_, kDecisionsEdge, WidgetGround::paper, this);
        decisionsFade_ = new QGraphicsOpacityEffect(decisionsButton_);
        decisionsFade_->setOpacity(0);
        GraphicsEffects::attach(decisionsButton_, decisionsFade_);
        decisionsButton_->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Only a working job shimmers; the others carry no effect at all.
    if (content_.isWorkingJob()) {
        shimmer_ = new Shimmer(this, Color(tokens::inkLabel));
        shimmer_->setActive(true);
    }
    connect(hover_, &MotionScope::valueChanged, this, [this](double amount) {
        if (decisionsFade_) decisionsFade_->setOpacity(amount);
        update();
        emit hoverAmountChanged(amount);
    });
    setAccessibleName(accessibleLabel());
    layoutChildren();
}

void DocketCard::buildVerb() {
    const auto runAct = [this] {
        const std::function<void()> act = act_;
        if (act) act();
    };
    if (const auto* job = std::get_if<DocketCardContent::Job>(&content_.value)) {
        const DocketTask& task = job->task;
        if (job->working && task.running) {
            verb_ = new DocketVerb(QString::fromStdString(*task.running), std::nullopt, false,
                                   DocketVerbTone::reporting, std::nullopt, [] {}, this);
        } else if (!task.verb.empty()) {
            // An irreversible task acts only through the hold.
            const std::optional<QString> holding =
                task.holdingVerb ? std::optional<QString>(QString::fromStdString(*task.holdingVerb)) : std::nullopt;
            verb_ = new DocketVerb(QString::fromStdString(task.verb), holding, task.irreversible,
                                   tone_ == WidgetTone::amber ? DocketVerbTone::live : DocketVerbTone::offer,
                                   std::nullopt, runAct, this);
        }
    } else if (const auto* record = std::get_if<DocketRecord>(&content_.value)) {
        if (record->inspect) {
            verb_ = new DocketVerb(QString::fromStdString(*record->inspect), std::nullopt, false,
                                   DocketVerbTone::offer, std::nullopt, runAct, this);
        }
    }
    if (verb_) {
        verb_->setAccent(tone_, WidgetGround::paper);
        // A row without a verb action shows a chevron instead.
        if (!lane() && !act_) verb_->hide();
    }
}

void DocketCard::setReservation(const DocketTextReservation& reservation) {
    if (reservation == reservation_) return;
    reservation_ = reservation;
    updateGeometry();
    layoutChildren();
}

void DocketCard::setTone(WidgetTone tone) {
    if (tone == tone_) return;
    tone_ = tone;
    if (hero_) hero_->setTone(tone_, WidgetGround::paper);
    if (verb_) {
        // The verb's look follows the tone: an urgent card's verb is live.
        const bool wasVisible = !verb_->isHidden();
        ChildSwap::retire(verb_);
        buildVerb();
        if (verb_ && wasVisible) verb_->show();
    }
    layoutChildren();
    update();
}

double DocketCard::hoverAmount() const {
    return hover_->value();
}

double DocketCard::minimumLaneHeight() const {
    return kLaneFixedHeight + reserved(reservation_.lede) + reserved(reservation_.note);
}

DocketCard::LaneGeometry DocketCard::laneGeometry(double width) const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    // Laid out once per width, reservation and text size.
    if (laidOut_ && laidOutWidth_ == width && laidOutFor_ == reservation_ && laidOutScale_ == environment.textScale)
        return *laidOut_;
    LaneGeometry geometry{};
    geometry.textWidth = std::max(width - 2 * kLanePadding, 1.0);
    const DocketSentences sentences = content_.sentences();
    geometry.ledeTop = kLanePadding + kHeroHeight + 10;
    geometry.ledeHeight = std::max(docketLedeSetting(sentences, environment).height(docketLedeWidth(geometry.textWidth)),
                                   reserved(reservation_.lede));
    geometry.noteTop = geometry.ledeTop + geometry.ledeHeight + 5;
    geometry.noteHeight =
        std::max(docketNoteSetting(sentences, environment).height(geometry.textWidth), reserved(reservation_.note));
    geometry.footTop = geometry.noteTop + geometry.noteHeight + 10;
    geometry.height = std::max(geometry.footTop + DocketVerb::kHeight + kLanePadding, minimumLaneHeight());
    laidOut_ = geometry;
    laidOutWidth_ = width;
    laidOutFor_ = reservation_;
    laidOutScale_ = environment.textScale;
    return geometry;
}

double DocketCard::rowHeroWidth() const {
    if (hero_) return hero_->sizeHint().width();
    return isAnytime() ? 24 : 22;
}

QRectF DocketCard::rowHeroRect() const {
    const double heroHeight = hero_ ? hero_->sizeHint().height() : rowHeroWidth();
    return {kRowPadH, (height() - heroHeight) / 2, rowHeroWidth(), heroHeight};
}

// The verb is the row's one action, so it says its label whole where the
// texts beside it keep their floor; past that it stops at 128 and cuts. A
// lede that no longer fits its line beside it wraps, and the row grows.
double DocketCard::rowVerbWidth(double width) const {
    if (!act_ || !verb_) return 0;
    const double natural = verb_->sizeHint().width();
    const double shared = width - 2 * kRowPadH - rowHeroWidth() - 2 * kRowSpacing;
    return std::min(natural, std::max(kRowVerbMaxWidth, shared - kRowTextFloor));
}

double DocketCard::rowTextWidth(double width) const {
    const double trailing = act_ && verb_ ? rowVerbWidth(width) : 12;  // else the chevron
    return std::max(width - 2 * kRowPadH - rowHeroWidth() - trailing - 2 * kRowSpacing, 1.0);
}

bool DocketCard::rowLedeWraps(double width) const {
    if (lane() || width <= 0) return false;
    DocketTextSetting setting = docketLedeSetting(content_.sentences(), KitEnvironment::of(this));
    // Measured against the row as it stands with every part whole.
    const double hero = hero_ ? hero_->sizeHint().width() + (rowWraps_ ? hero_->figureRoom() : 0)
                              : rowHeroWidth();
    const double shared = width - 2 * kRowPadH - hero - 2 * kRowSpacing;
    double trailing = 12;  // the chevron
    if (act_ && verb_)
        trailing = std::min<double>(verb_->sizeHint().width(), std::max(kRowVerbMaxWidth, shared - kRowTextFloor));
    return setting.naturalWidth() > shared - trailing + 0.5;
}

void DocketCard::setRowWraps(bool wraps) {
    if (wraps == rowWraps_) return;
    rowWraps_ = wraps;
    if (hero_) hero_->setShowsFigure(!wraps);
    note_->setVisible(!wraps);
    // The folded note is still there to read.
    setToolTip(wraps ? QString::fromStdString(content_.sentences().note) : QString());
    // The lede's setting reads the flag as it is made.
    lede_->updateGeometry();
    lede_->update();
}

QRectF DocketCard::rowTextRect() const {
    const double left = kRowPadH + rowHeroWidth() + kRowSpacing;
    const double textWidth = rowTextWidth(width());
    const double ledeHeight = lede_->heightForWidth(rowWraps_ ? static_cast<int>(textWidth) : 1000);
    const double noteHeight = rowWraps_ ? 0 : note_->heightForWidth(1000) + 2;
    const double textHeight = ledeHeight + noteHeight;
    return {left, (height() - textHeight) / 2, textWidth, textHeight};
}

void DocketCard::layoutChildren() {
    // Nothing to place before the card has its width.
    if (width() <= 0) return;
    if (lane()) {
        const LaneGeometry geometry = laneGeometry(width());
        if (hero_) hero_->setGeometry(QRectF(kLanePadding, kLanePadding, geometry.textWidth, kHeroHeight).toRect());
        lede_->setGeometry(QRectF(kLanePadding, geometry.ledeTop, docketLedeWidth(geometry.textWidth),
                                  geometry.ledeHeight)
                               .toAlignedRect());
        note_->setGeometry(
            QRectF(kLanePadding, geometry.noteTop, geometry.textWidth, geometry.noteHeight).toAlignedRect());
        if (verb_) {
            const double verbWidth = std::min<double>(verb_->sizeHint().width(), geometry.textWidth);
            verb_->setGeometry(QRectF(kLanePadding, geometry.footTop, verbWidth, DocketVerb::kHeight).toRect());
        }
        if (decisionsButton_) {
            decisionsButton_->setGeometry(QRectF(width() - kDecisionsInset - kDecisionsEdge, kDecisionsInset,
                                                 kDecisionsEdge, kDecisionsEdge)
                                              .toRect());
        }
    } else {
        setRowWraps(rowLedeWraps(width()));
        const QRectF heroRect = rowHeroRect();
        if (hero_) hero_->setGeometry(heroRect.toAlignedRect());
        const QRectF text = rowTextRect();
        const int ledeHeight = lede_->heightForWidth(static_cast<int>(text.width()));
        lede_->setGeometry(QRectF(text.left(), text.top(), text.width(), ledeHeight).toAlignedRect());
        note_->setGeometry(QRectF(text.left(), text.top() + ledeHeight + 2, text.width(),
                                  note_->heightForWidth(static_cast<int>(text.width())))
                               .toAlignedRect());
        if (verb_ && act_) {
            const double verbWidth = rowVerbWidth(width());
            verb_->setGeometry(QRectF(width() - kRowPadH - verbWidth, (height() - DocketVerb::kHeight) / 2, verbWidth,
                                      DocketVerb::kHeight)
                                   .toRect());
        }
    }
}

QRegion DocketCard::openRegion() const {
    if (!open_) return {};
    if (lane()) {
        if (isAnytime()) return QRegion(rect());
        const LaneGeometry geometry = laneGeometry(width());
        return QRegion(QRectF(kLanePadding, kLanePadding, geometry.textWidth,
                              geometry.noteTop + geometry.noteHeight - kLanePadding)
                           .toAlignedRect());
    }
    if (!act_) return QRegion(rect());
    QRegion region(rowHeroRect().toAlignedRect());
    return region.united(rowTextRect().toAlignedRect());
}

QColor DocketCard::markColor() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    if (!lane()) return toQColor(environment.color(tone_ == WidgetTone::amber ? tokens::amberText : tokens::violet));
    return toQColor(environment.color(laneMark(tone_)));
}

QColor DocketCard::baseColor() const {
    const ViewEnvironment environment = KitEnvironment::of(this);
    // Rows and lanes stand on the cards' paper, which follows the scheme
    // with the inks set on it; an offer at rest is a faint wash of its ink.
    const QColor paper = toQColor(environment.color("widget-paper"));
    if (!lane() || !isAnytime()) return paper;
    return mixed(toQColor(environment.color(ColorToken("widget-ink", 0.05))), paper, hover_->value());
}

QSize DocketCard::sizeHint() const {
    const int width = lane() ? 240 : 420;
    return {width, heightForWidth(width)};
}

int DocketCard::heightForWidth(int width) const {
    if (lane()) return static_cast<int>(std::ceil(laneGeometry(width).height));
    const double heroHeight = hero_ ? hero_->sizeHint().height() : rowHeroWidth();
    double text = lede_->heightForWidth(width) + 2 + note_->heightForWidth(width);
    if (rowLedeWraps(width)) {
        // Every line of the lede beside the whole verb; the note folds away.
        DocketTextSetting setting = docketLedeSetting(content_.sentences(), KitEnvironment::of(this));
        setting.oneLine = false;
        text = setting.height(rowTextWidth(width));
    }
    const double content = std::max({heroHeight, text, act_ && verb_ ? DocketVerb::kHeight : 12.0});
    return static_cast<int>(std::ceil(std::max(content + 2 * kRowPadV, kRowMinimumHeight)));
}

QString DocketCard::accessibleLabel() const {
    if (const auto* job = std::get_if<DocketCardContent::Job>(&content_.value))
        return QString::fromStdString(job->task.lede);
    if (const auto* record = std::get_if<DocketRecord>(&content_.value)) return QString::fromStdString(record->outcome);
    return QString::fromStdString(std::get<DocketAnytimeVerb>(content_.value).title);
}

QString DocketCard::accessibleValue() const {
    return QString::fromStdString(content_.sentences().note);
}

QStringList DocketCard::accessibleActionNames() const {
    if (!decisions_) return {};
    return {decisions_->explainLabel, tr("Skip for now"), decisions_->muteLabel};
}

void DocketCard::doAccessibleAction(const QString& action) {
    if (!decisions_) return;
    const DocketDecisions decisions = *decisions_;  // the action may remove this card
    if (action == decisions.explainLabel) {
        if (decisions.explain) decisions.explain();
    } else if (action == tr("Skip for now")) {
        if (decisions.skip) decisions.skip();
    } else if (action == decisions.muteLabel) {
        if (decisions.mute) decisions.mute();
    }
}

void DocketCard::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    const bool reduce = KitEnvironment::of(this).reduceMotion;
    hover_->change(hovering ? 1 : 0, reduce);
    if (decisionsButton_) decisionsButton_->setAttribute(Qt::WA_TransparentForMouseEvents, !hovering);
    if (hero_) {
        hero_->setOpening(hovering && !reduce);
        hero_->setYieldsCorner(hovering && decisions_ && lane() && !content_.isWorkingJob());
    }
}

void DocketCard::enterEvent(QEnterEvent* event) {
    setHovering(true);
    QWidget::enterEvent(event);
}

void DocketCard::leaveEvent(QEvent* event) {
    setHovering(false);
    QWidget::leaveEvent(event);
}

void DocketCard::mousePressEvent(QMouseEvent* event) {
    pressedToOpen_ = event->button() == Qt::LeftButton && openRegion().contains(event->position().toPoint());
    if (!pressedToOpen_) event->ignore();
}

void DocketCard::mouseReleaseEvent(QMouseEvent* event) {
    const bool opens = pressedToOpen_ && event->button() == Qt::LeftButton &&
                       openRegion().contains(event->position().toPoint());
    pressedToOpen_ = false;
    if (!opens) return;
    const std::function<void()> open = open_;  // opening may remove this card
    open();
}

void DocketCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void DocketCard::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const QPainterPath shape = ContinuousShape::roundedRect(box, lane() ? kLaneRadius : kRowRadius);
    painter.fillPath(shape, baseColor());
    if (lane() && !isAnytime() && !environment.reduceTransparency)
        WidgetEmberLayer::paint(painter, shape, box, WidgetGround::paper, tone_, environment.colorScheme);
    if (!lane() && hover_->value() > 0)
        painter.fillPath(shape, withAlpha(toQColor(environment.color(tokens::inkLabel)), 0.06 * hover_->value()));

    // The record's check and the offer's symbol stand in the hero's place.
    const double markBox = lane() ? kHeroHeight : rowHeroWidth();
    const QPointF heroOrigin = lane() ? QPointF(kLanePadding, kLanePadding) : rowHeroRect().topLeft();
    if (std::holds_alternative<DocketRecord>(content_.value)) {
        const double d = lane() ? 26 : 22;
        const QRectF disc(heroOrigin.x(), heroOrigin.y() + (markBox - d) / 2, d, d);
        QPainterPath circle;
        circle.addEllipse(disc);
        painter.fillPath(circle, markColor());
        const double check = d * 0.46;
        SymbolImage::paint(painter, QRectF(disc.center() - QPointF(check / 2, check / 2), QSizeF(check, check)),
                           "checkmark", toQColor(environment.color("widget-ink")));
    } else if (const auto* offer = std::get_if<DocketAnytimeVerb>(&content_.value)) {
        const QColor rest = lane() ? toQColor(environment.color(ColorToken("widget-ink", 0.62)))
                                   : toQColor(environment.color(tokens::inkMuted));
        SymbolImage::paint(painter, QRectF(heroOrigin.x(), heroOrigin.y() + (markBox - 24) / 2, 24, 24), offer->glyph,
                           mixed(rest, markColor(), hover_->value()));
    }
    if (lane() && isAnytime() && hover_->value() > 0) {
        painter.save();
        painter.setOpacity(hover_->value());
        const double shift = -3 * (1 - hover_->value());
        const QRectF disc(box.right() - kChevronInset - kChevronDisc + shift,
                          box.bottom() - kChevronInset - kChevronDisc, kChevronDisc, kChevronDisc);
        QPainterPath circle;
        circle.addEllipse(disc);
        painter.fillPath(circle, toQColor(environment.color(ColorToken("widget-ink", 0.05))));
        SymbolImage::paint(painter, disc.adjusted(5, 5, -5, -5), "chevron.right",
                           toQColor(environment.color(ColorToken("widget-ink", 0.62))));
        painter.restore();
    }
    if (!lane() && !(act_ && verb_)) {
        SymbolImage::paint(painter, QRectF(box.right() - kRowPadH - 12, box.center().y() - 6, 12, 12),
                           "chevron.right", toQColor(environment.color(tokens::inkMuted)));
    }
}

}  // namespace vantry
