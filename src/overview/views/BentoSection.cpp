#include "overview/views/BentoSection.h"
#include "ui/views/GraphicsEffects.h"

#include "model/OverviewArrangement.h"
#include "overview/BentoArranging.h"
#include "overview/BentoLayout.h"
#include "overview/MetricTile.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/views/BentoGridLayout.h"
#include "overview/views/BentoWidgetView.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ChipFlow.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/LinkButton.h"
#include "ui/views/LoopEffect.h"
#include "ui/views/MotionScope.h"
#include "ui/views/PageSectionHeader.h"
#include "ui/views/SymbolImage.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPathStroker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

constexpr double kCorner = 30;

QColor named(const QWidget* widget, ColorName name, double alpha = 1) {
    return toQColor(KitEnvironment::of(widget).color(ColorToken(name, alpha)));
}

QColor token(const QWidget* widget, ColorToken token) { return toQColor(KitEnvironment::of(widget).color(token)); }

bool reduceMotion(const QWidget* widget) { return KitEnvironment::of(widget).reduceMotion; }


// The violet outline of a card while the board is arranged: it breathes
// between full and 38 % opacity and between scale 1 and 1.018 (still under
// Reduce Motion). The widget reaches kBleed beyond the card so the swell is
// not cut.
class ChromeOutline : public QWidget {
public:
    static constexpr int kBleed = 4;
    explicit ChromeOutline(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        pulse_ = new LivePulse(this, 0.38, 1.018, LoopEffect::Target::ownerPaints);
        connect(pulse_, &LoopEffect::lookChanged, this, qOverload<>(&QWidget::update));
    }
    const LivePulse& pulse() const { return *pulse_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const EffectLook look = pulse_->look();
        const QRectF card = QRectF(rect()).adjusted(kBleed, kBleed, -kBleed, -kBleed);
        painter.setOpacity(look.opacity);
        painter.translate(card.center());
        painter.scale(look.scale, look.scale);
        painter.translate(-card.center());
        QPen pen(token(this, tokens::violet.at(0.9)), 2.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.drawPath(ContinuousShape::insetRoundedRect(card, kCorner, 2.5));
    }

private:
    LivePulse* pulse_;
};

// The arrange button of the board's title row.
class ArrangeButton : public QAbstractButton, public AccessibleControl {
public:
    explicit ArrangeButton(QWidget* parent) : QAbstractButton(parent) {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(30, 30);
        setFocusPolicy(Qt::TabFocus);
        syncTexts();
        connect(this, &QAbstractButton::toggled, this, [this] { syncTexts(); });
    }
    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QStringList accessibleActionNames() const override { return {QAccessibleActionInterface::pressAction()}; }
    void doAccessibleAction(const QString&) override { click(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (isChecked()) {
            painter.fillPath(ContinuousShape::roundedRect(box, 8), token(this, tokens::violet.at(0.16)));
        }
        const QColor ink = isChecked() ? token(this, tokens::violet) : token(this, tokens::inkBody);
        SymbolImage::paint(painter, QRectF(8, 8, 14, 14), "square.grid.2x2", ink);
    }

private:
    void syncTexts() {
        const QString text = isChecked() ? tr("Done arranging") : tr("Arrange widgets");
        setToolTip(text);
        setAccessibleName(text);
    }
};

// The small violet dot of new arrivals.
class Dot : public QWidget {
public:
    Dot(double side, QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(static_cast<int>(side), static_cast<int>(side));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(token(this, tokens::violet));
        painter.drawEllipse(QRectF(rect()));
    }
};

// The tray's area: its outline lights while a carried card hovers over it
// (with the carrying spring, at once when `animated` is false).
class TrayArea : public QWidget {
public:
    explicit TrayArea(QWidget* parent) : QWidget(parent), lit_(new MotionScope(std::nullopt, 0, this)) {
        connect(lit_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
    }
    void setLit(bool lit, bool animated) {
        lit_->changeWith(lit ? 1 : 0, animated ? std::optional(BentoSection::kCarrySpring) : std::nullopt);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const double amount = std::clamp(lit_->value(), 0.0, 1.0);
        if (amount <= 0) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        const QPainterPath shape = ContinuousShape::roundedRect(box, 16);
        painter.fillPath(shape, token(this, tokens::violet.at(0.1 * amount)));
        QPen pen(token(this, tokens::violet.at(0.35 * amount)), 1.5, Qt::CustomDashLine);
        pen.setDashPattern({6 / 1.5, 5 / 1.5});
        painter.setPen(pen);
        painter.drawPath(shape);
    }

private:
    MotionScope* lit_;
};

// The card or chip floating under the pointer: a picture of it, lifted by
// 4 % with a soft shadow, faded while over the tray.
class LiftedCard : public QWidget {
public:
    explicit LiftedCard(QWidget* parent) : QWidget(parent), over_(new MotionScope(std::nullopt, 0, this)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(over_, &MotionScope::valueChanged, this, qOverload<>(&QWidget::update));
        hide();
    }
    void setPicture(QPixmap picture) {
        picture_ = std::move(picture);
        update();
    }
    // Fades to 55 % over the tray with the carrying spring, at once when
    // `animated` is false.
    void setOverTray(bool over, bool animated) {
        over_->changeWith(over ? 1 : 0, animated ? std::optional(BentoSection::kCarrySpring) : std::nullopt);
    }
    double opacity() const { return 1 - 0.45 * over_->value(); }
    static constexpr double kMargin = 44;

protected:
    void paintEvent(QPaintEvent*) override {
        if (picture_.isNull()) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity());
        const QRectF card = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
        const QPointF centre = card.center();
        painter.translate(centre);
        painter.scale(1.04, 1.04);
        painter.translate(-centre);
        // A soft shadow 14 below the card.
        for (int i = 6; i >= 1; --i) {
            const double spread = i * 4.0;
            painter.fillPath(ContinuousShape::roundedRect(card.translated(0, 14).adjusted(-spread / 2, -spread / 2,
                                                                                         spread / 2, spread / 2),
                                                          kCorner + spread / 2),
                             QColor(0, 0, 0, static_cast<int>(0.28 * 255 / 8)));
        }
        painter.drawPixmap(card, picture_, QRectF(picture_.rect()));
    }

private:
    QPixmap picture_;
    MotionScope* over_;
};

// One segment of the back's rows, or its Done and Reset buttons.
class BackButton : public QAbstractButton {
public:
    enum class Kind { segment, done, reset };
    BackButton(const QString& text, Kind kind, QWidget* parent) : QAbstractButton(parent), kind_(kind) {
        setText(text);
        setAccessibleName(text);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
    void setSelected(bool selected) {
        selected_ = selected;
        setCheckable(kind_ == Kind::segment);
        setChecked(selected);
        update();
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        switch (kind_) {
            case Kind::done: return {metrics.horizontalAdvance(text()) + 24, 26};
            case Kind::reset: return {metrics.horizontalAdvance(text()) + 4, 26};
            case Kind::segment: return {metrics.horizontalAdvance(text()) + 12, 24};
        }
        return {};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const ViewEnvironment& environment = KitEnvironment::of(this);
        const QRectF box = QRectF(rect());
        QColor ink = token(this, tokens::inkLabel);
        QFont face = scaledFont(12.5, FontWeight::regular, FontDesign::standard, environment);
        switch (kind_) {
            case Kind::done:
                painter.fillPath(ContinuousShape::capsule(box), token(this, tokens::inkLabel.at(0.12)));
                face = scaledFont(13, FontWeight::regular, FontDesign::standard, environment);
                break;
            case Kind::reset:
                ink = token(this, tokens::inkMuted);
                face = scaledFont(12, FontWeight::regular, FontDesign::standard, environment);
                break;
            case Kind::segment:
                if (selected_) {
                    painter.fillPath(ContinuousShape::roundedRect(box, 7), token(this, tokens::inkLabel.at(0.16)));
                    face = scaledFont(12.5, FontWeight::semibold, FontDesign::standard, environment);
                } else {
                    ink = token(this, tokens::inkBody);
                }
                break;
        }
        if (hasFocus()) {
            painter.setPen(QPen(token(this, tokens::violet), 1.5));
            painter.drawPath(ContinuousShape::roundedRect(box.adjusted(1, 1, -1, -1), kind_ == Kind::done ? 13 : 7));
        }
        painter.setFont(face);
        painter.setPen(ink);
        painter.drawText(box, kind_ == Kind::reset ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter, text());
    }

private:
    Kind kind_;
    bool selected_ = false;
};

// A segmented row of the back: its segments share the width equally.
class SegmentRow : public QWidget {
public:
    explicit SegmentRow(QWidget* parent) : QWidget(parent) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(3, 3, 3, 3);
        row->setSpacing(3);
    }
    void add(QAbstractButton* button) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        static_cast<QHBoxLayout*>(layout())->addWidget(button, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(ContinuousShape::roundedRect(QRectF(rect()), 10), token(this, tokens::inkLabel.at(0.08)));
    }
};

KitText* caption(const QString& text, QWidget* parent) {
    auto* label = new KitText(text, FontSpec{10.5, FontWeight::regular, FontDesign::monospaced}, Color(tokens::inkMuted),
                              parent);
    label->setTracking(0.84);
    return label;
}

}  // namespace

// MARK: - Round buttons and the grip

BentoRoundButton::BentoRoundButton(const char* symbol, const QString& label, QWidget* parent)
    : QAbstractButton(parent), symbol_(symbol) {
    setAccessibleName(label);
    setToolTip(label);
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void BentoRoundButton::setPaper(bool paper) {
    if (paper_ == paper) return;
    paper_ = paper;
    update();
}

QStringList BentoRoundButton::accessibleActionNames() const { return {QAccessibleActionInterface::pressAction()}; }

void BentoRoundButton::doAccessibleAction(const QString&) { click(); }

bool BentoRoundButton::hitButton(const QPoint& pos) const {
    const QPointF centre = QRectF(rect()).center();
    const QPointF d = QPointF(pos) - centre;
    return std::hypot(d.x(), d.y()) <= 14;
}

void BentoRoundButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(2, 2, 28, 28);
    painter.setPen(Qt::NoPen);
    painter.setBrush(paper_ ? named(this, "widget-paper", 0.55) : named(this, "widget-ink", 0.55));
    painter.drawEllipse(disc);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(paper_ ? named(this, "widget-ink", 0.22) : named(this, "widget-ink-body", 0.22), 1));
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    const QColor ink = paper_ ? named(this, "widget-ink") : named(this, "widget-ink-body");
    SymbolImage::paint(painter, QRectF(10, 10, 12, 12), symbol_, ink);
}

BentoResizeGrip::BentoResizeGrip(Handlers handlers, QWidget* parent)
    : QWidget(parent), handlers_(std::move(handlers)) {
    setFixedSize(60, 60);
    setCursor(Qt::SizeVerCursor);
    setAccessibleName(tr("Resize widget"));
}

void BentoResizeGrip::setPaper(bool paper) {
    if (paper_ == paper) return;
    paper_ = paper;
    update();
}

void BentoResizeGrip::setSizeValue(WidgetSize size) { size_ = size; }

QPainterPath BentoResizeGrip::band(const QRectF& rect, double thickness) {
    const double r = std::min(rect.width(), rect.height()) / 2;
    if (r <= 0) return {};
    QPainterPath arc;
    const QRectF circle(rect.center().x() - r, rect.center().y() - r, 2 * r, 2 * r);
    // Qt's angles turn counter-clockwise with y up: −2° … 92° with y down
    // is 2° … −92° here.
    arc.arcMoveTo(circle, 2);
    arc.arcTo(circle, 2, -94);
    QPainterPathStroker stroker;
    stroker.setWidth(thickness);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    stroker.setMiterLimit(10);
    return stroker.createStroke(arc).simplified();
}

QString BentoResizeGrip::accessibleValue() const { return tr(BentoArranging::sizeLabel(size_)); }

QStringList BentoResizeGrip::accessibleActionNames() const {
    return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
}

void BentoResizeGrip::doAccessibleAction(const QString& action) {
    if (!handlers_.nudge) return;
    if (action == QAccessibleActionInterface::increaseAction()) handlers_.nudge(1);
    if (action == QAccessibleActionInterface::decreaseAction()) handlers_.nudge(-1);
}

void BentoResizeGrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorName ink = paper_ ? ColorName("widget-ink") : ColorName("widget-ink-body");
    // The arc lies on the card's corner: a circle of radius 30 about the
    // grip's centre, which sits 30 in from the corner.
    const QPainterPath shape = band(QRectF(rect()), kDrawn);
    painter.fillPath(shape, named(this, ink, 0.26));
    painter.setPen(QPen(named(this, ink, 0.34), 1));
    painter.drawPath(band(QRectF(rect()), kDrawn - 1));
}

void BentoResizeGrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !band(QRectF(rect()), kHit).contains(event->position())) {
        event->ignore();
        return;
    }
    start_ = event->globalPosition();
    dragging_ = false;
}

void BentoResizeGrip::mouseMoveEvent(QMouseEvent* event) {
    if (!start_) return;
    const QPointF travel = event->globalPosition() - *start_;
    if (!dragging_ && std::hypot(travel.x(), travel.y()) < BentoArranging::kLiftDistance) return;
    dragging_ = true;
    if (handlers_.travelled) handlers_.travelled((travel.x() + travel.y()) * 0.5);
}

void BentoResizeGrip::mouseReleaseEvent(QMouseEvent*) {
    const bool dragged = dragging_;
    start_.reset();
    dragging_ = false;
    if (dragged && handlers_.ended) handlers_.ended();
}

// MARK: - The cell

BentoCardCell::BentoCardCell(BentoSection& section, const BentoCard& card, QWidget* parent)
    : QWidget(parent), section_(section), card_(card) {
    const BentoWidget widget = card.widget;
    QPointer<BentoCardCell> self(this);
    front_ = new BentoWidgetView(
        {card, WidgetGround::paper, {1, 1}, false},
        [self] {
            if (self && self->section_.actions().cardAction) self->section_.actions().cardAction(self->card_);
        },
        [self](FanMode mode) {
            if (self && self->section_.actions().setFanMode) self->section_.actions().setFanMode(mode);
        },
        this);
    outline_ = new ChromeOutline(this);
    remove_ = new BentoRoundButton("minus", tr("Take off this page"), this);
    edit_ = new BentoRoundButton("ellipsis", tr("Edit widget"), this);
    grip_ = new BentoResizeGrip({[self, widget](double distance) {
                                     if (self) self->section_.resizeTravelled(widget, distance);
                                 },
                                 [self] {
                                     if (self) self->section_.resizeEnded();
                                 },
                                 [self, widget](int steps) {
                                     if (self) self->section_.nudgeSize(widget, steps);
                                 }},
                                this);
    connect(remove_, &QAbstractButton::clicked, this, [this, widget] { section_.setOnPage(widget, false); });
    connect(edit_, &QAbstractButton::clicked, this, [this, widget] { section_.toggleFlip(widget); });
    for (QWidget* chrome : std::initializer_list<QWidget*>{outline_, remove_, edit_, grip_}) chrome->hide();
    setFocusPolicy(Qt::StrongFocus);
}

void BentoCardCell::setCard(const BentoCard& card, WidgetGround ground, WidgetSize size, BentoSpan span, bool editing,
                            bool flipped, bool lifted) {
    SetWith inputs{card, ground, size, span, editing, flipped, lifted};
    if (setWith_ == inputs) return;
    // A new reading alone is the front's to draw: the chrome, the focus and the
    // cell's own paint stay as they are, so only the pieces that changed repaint.
    const bool readingOnly = setWith_ && setWith_->ground == ground && setWith_->size == size &&
                             setWith_->span == span && setWith_->editing == editing && setWith_->flipped == flipped &&
                             setWith_->lifted == lifted;
    setWith_ = std::move(inputs);
    card_ = card;
    if (readingOnly) {
        front_->setFront({card, ground, span, editing});
        return;
    }
    const bool wasFlipped = flipped_;
    editing_ = editing;
    flipped_ = flipped;
    lifted_ = lifted;
    front_->setFront({card, ground, span, editing});
    front_->setAttribute(Qt::WA_TransparentForMouseEvents, editing || flipped);
    const bool paper = ground == WidgetGround::paper;
    remove_->setPaper(paper);
    edit_->setPaper(paper);
    grip_->setPaper(paper);
    grip_->setSizeValue(size);
    for (QWidget* chrome : std::initializer_list<QWidget*>{outline_, remove_, edit_, grip_}) {
        chrome->setVisible(editing && !lifted);
    }
    setFocusPolicy(editing ? Qt::NoFocus : Qt::StrongFocus);
    setCursor(editing ? Qt::OpenHandCursor : Qt::ArrowCursor);
    setAttribute(Qt::WA_TransparentForMouseEvents, flipped);
    GraphicsEffects::setOpacity(front_, flipped ? 0.45 : 1.0);
    GraphicsEffects::setOpacity(this, lifted ? 0.0 : 1.0);
    if (editing) setPressed(false);
    // The focus comes back to the card when its back is put away.
    if (wasFlipped && !flipped && !editing) setFocus(Qt::OtherFocusReason);
    layOutChildren();
    update();
}

void BentoCardCell::setChromeOpacity(double opacity) {
    for (QWidget* chrome : std::initializer_list<QWidget*>{outline_, remove_, edit_, grip_}) {
        GraphicsEffects::setOpacity(chrome, std::clamp(opacity, 0.0, 1.0));
    }
}

QString BentoCardCell::accessibleLabel() const {
    const QString title = QString::fromUtf8(vantry::title(card_.widget));
    const auto name = BentoWidgetView::contentName(card_);
    if (!name || name->empty() || QString::fromStdString(*name).compare(title, Qt::CaseInsensitive) == 0) return title;
    return title + QStringLiteral(", ") + QString::fromStdString(*name);
}

QStringList BentoCardCell::accessibleActionNames() const {
    return {QAccessibleActionInterface::pressAction(), tr("Move Left"), tr("Move Right"), tr("Take off")};
}

void BentoCardCell::doAccessibleAction(const QString& action) {
    const BentoWidget widget = card_.widget;
    if (action == QAccessibleActionInterface::pressAction()) {
        if (!editing_ && section_.actions().open) section_.actions().open(widget);
    } else if (action == tr("Move Left")) {
        section_.move(widget, false, section_.shown());
    } else if (action == tr("Move Right")) {
        section_.move(widget, true, section_.shown());
    } else if (action == tr("Take off")) {
        section_.setOnPage(widget, false);
    }
}

void BentoCardCell::setPressed(bool pressed) {
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    layOutChildren();
}

void BentoCardCell::layOutChildren() {
    QRectF frame = QRectF(rect());
    // A held card shrinks to 98.5 % about its centre; not under Reduce Motion.
    if (pressed_ && !reduceMotion(this)) {
        const double dx = frame.width() * 0.0075;
        const double dy = frame.height() * 0.0075;
        frame = frame.adjusted(dx, dy, -dx, -dy);
    }
    front_->setGeometry(frame.toRect());
    outline_->setGeometry(rect().adjusted(-ChromeOutline::kBleed, -ChromeOutline::kBleed, ChromeOutline::kBleed,
                                          ChromeOutline::kBleed));
    remove_->move(0, 0);
    edit_->move(width() - edit_->width(), 0);
    grip_->move(width() - grip_->width(), height() - grip_->height());
    outline_->raise();
    remove_->raise();
    edit_->raise();
    grip_->raise();
}

void BentoCardCell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOutChildren();
}

void BentoCardCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressAt_ = event->globalPosition().toPoint();
    if (!editing_) setPressed(true);
}

void BentoCardCell::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_ || !editing_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPointF global = event->globalPosition();
    if (!carrying_) {
        const QPointF travel = global - QPointF(*pressAt_);
        if (std::hypot(travel.x(), travel.y()) < BentoArranging::kLiftDistance) return;
        carrying_ = true;
        setCursor(Qt::ClosedHandCursor);
        section_.beginCarry(card_.widget, false, QPointF(mapFromGlobal(*pressAt_)), QSizeF(size()));
    }
    section_.moveCarry(card_.widget, section_.mapFromGlobal(global));
}

void BentoCardCell::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressAt_.reset();
    setPressed(false);
    if (carrying_) {
        carrying_ = false;
        setCursor(editing_ ? Qt::OpenHandCursor : Qt::ArrowCursor);
        section_.dropCarry(card_.widget);
        return;
    }
    // A press released over the card opens it; one that moved off does not.
    if (!editing_ && wasPressed && rect().contains(event->position().toPoint()) && section_.actions().open) {
        section_.actions().open(card_.widget);
    }
}

void BentoCardCell::endLift() {
    pressAt_.reset();
    setPressed(false);
    if (!carrying_) return;
    carrying_ = false;
    unsetCursor();
    section_.dropCarry(card_.widget);
}

void BentoCardCell::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    endLift();
}

void BentoCardCell::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A window that loses the pointer ends the carry once.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) endLift();
}

void BentoCardCell::keyPressEvent(QKeyEvent* event) {
    if (!editing_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        if (section_.actions().open) section_.actions().open(card_.widget);
        return;
    }
    QWidget::keyPressEvent(event);
}

void BentoCardCell::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = section_.makeMenu(card_.widget, false, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// MARK: - Tray chips

BentoTrayChip::BentoTrayChip(BentoSection& section, BentoWidget widget, QWidget* parent)
    : QWidget(parent), section_(section), widget_(widget) {
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
}

void BentoTrayChip::setArrival(bool arrival) {
    if (arrival_ == arrival) return;
    arrival_ = arrival;
    setFixedSize(sizeHint());
    update();
}

void BentoTrayChip::setCarried(bool carried) {
    if (carried_ == carried) return;
    carried_ = carried;
    update();
}

QSize BentoTrayChip::sizeHint() const {
    const QFont face = scaledFont(13, FontWeight::regular, FontDesign::standard, KitEnvironment::of(this));
    const int text = QFontMetrics(face).horizontalAdvance(QString::fromUtf8(title(widget_)));
    // leading 11, symbol 16, 8, title, 8, (dot 5, 8,) plus 2 + 12, trailing 14.
    return {11 + 16 + 8 + text + 8 + (arrival_ ? 13 : 0) + 14 + 14, 38};
}

QString BentoTrayChip::accessibleLabel() const { return QString::fromUtf8(title(widget_)); }

QStringList BentoTrayChip::accessibleActionNames() const {
    return {QAccessibleActionInterface::pressAction(), tr("Add to Overview")};
}

void BentoTrayChip::doAccessibleAction(const QString&) { section_.setOnPage(widget_, true); }

void BentoTrayChip::paintEvent(QPaintEvent*) {
    if (carried_) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment& environment = KitEnvironment::of(this);
    const QRectF box = QRectF(rect());
    painter.fillPath(ContinuousShape::roundedRect(box, 12), token(this, tokens::inkLabel.at(0.08)));
    if (hasFocus()) {
        painter.setPen(QPen(token(this, tokens::violet), 1.5));
        painter.drawPath(ContinuousShape::roundedRect(box.adjusted(1, 1, -1, -1), 11));
    }
    const QColor ink = token(this, tokens::inkLabel);
    double x = 11;
    SymbolImage::paint(painter, QRectF(x, (height() - 16) / 2.0, 16, 16), symbol(widget_), ink);
    x += 16 + 8;
    const QFont face = scaledFont(13, FontWeight::regular, FontDesign::standard, environment);
    painter.setFont(face);
    painter.setPen(ink);
    const QString text = QString::fromUtf8(title(widget_));
    const int advance = QFontMetrics(face).horizontalAdvance(text);
    painter.drawText(QRectF(x, 0, advance + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    x += advance + 8;
    if (arrival_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(token(this, tokens::violet));
        painter.drawEllipse(QRectF(x, (height() - 5) / 2.0, 5, 5));
        x += 13;
    }
    SymbolImage::paint(painter, QRectF(x + 2, (height() - 12) / 2.0, 12, 12), "plus",
                       token(this, tokens::inkLabel.at(0.35)));
}

void BentoTrayChip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressAt_ = event->globalPosition().toPoint();
}

void BentoTrayChip::mouseMoveEvent(QMouseEvent* event) {
    if (!pressAt_ || !(event->buttons() & Qt::LeftButton)) return;
    const QPointF global = event->globalPosition();
    if (!lifted_) {
        const QPointF travel = global - QPointF(*pressAt_);
        if (std::hypot(travel.x(), travel.y()) < BentoArranging::kLiftDistance) return;
        lifted_ = true;
        setCursor(Qt::ClosedHandCursor);
        section_.beginCarry(widget_, true, QPointF(mapFromGlobal(*pressAt_)), QSizeF(size()));
    }
    section_.moveCarry(widget_, section_.mapFromGlobal(global));
}

void BentoTrayChip::mouseReleaseEvent(QMouseEvent* event) {
    pressAt_.reset();
    if (lifted_) {
        lifted_ = false;
        setCursor(Qt::OpenHandCursor);
        section_.dropCarry(widget_);
        return;
    }
    if (rect().contains(event->position().toPoint())) section_.setOnPage(widget_, true);
}

void BentoTrayChip::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    pressAt_.reset();
    if (!lifted_) return;
    lifted_ = false;
    section_.dropCarry(widget_);
}

void BentoTrayChip::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = section_.makeMenu(widget_, true, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// MARK: - The back

BentoWidgetBack::BentoWidgetBack(BentoSection& section, BentoWidget widget, QWidget* parent)
    : QWidget(parent), section_(section), widget_(widget) {
    setFocusPolicy(Qt::StrongFocus);
    build();
}

std::vector<BentoWidgetBack::Control> BentoWidgetBack::controls(BentoWidget widget, bool customised) {
    std::vector<Control> order{{ControlKind::done, 0}, {ControlKind::ground, 0}, {ControlKind::ground, 1}};
    const int count = static_cast<int>(sizes(widget).size());
    for (int i = 0; i < count; ++i) order.push_back({ControlKind::size, i});
    if (customised) order.push_back({ControlKind::reset, 0});
    return order;
}

std::optional<BentoWidgetBack::Control> BentoWidgetBack::nextControl(const std::vector<Control>& order,
                                                                     std::optional<Control> current, int step) {
    if (order.empty()) return std::nullopt;
    if (!current) return order.front();
    const auto at = std::find(order.begin(), order.end(), *current);
    if (at == order.end()) return order.front();
    const long n = static_cast<long>(order.size());
    const long i = at - order.begin();
    return order[static_cast<std::size_t>(((i + step) % n + n) % n)];
}

QAbstractButton* BentoWidgetBack::button(Control control) const {
    for (const auto& [which, made] : buttons_) {
        if (which == control) return made;
    }
    return nullptr;
}

void BentoWidgetBack::build() {
    // A button of the back may be what asked for the new one.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) ChildSwap::retire(child);
    delete layout();
    buttons_.clear();
    const OverviewArrangement& arrangement = section_.cards().arrangement();
    const bool customised = arrangement.widgetSize.contains(widget_) || arrangement.widgetGround.contains(widget_);
    const WidgetGround ground = section_.groundOf(widget_);
    const WidgetSize size = section_.sizeOf(widget_);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 14);
    auto* name = new KitText(QString::fromUtf8(title(widget_)), FontSpec{17, FontWeight::semibold},
                             Color(tokens::inkLabel), this);
    head->addWidget(name, 1);
    auto* done = new BackButton(tr("Done"), BackButton::Kind::done, this);
    connect(done, &QAbstractButton::clicked, this, [this] { section_.toggleFlip(widget_); });
    head->addWidget(done);
    buttons_.push_back({{ControlKind::done, 0}, done});
    column->addLayout(head);

    column->addWidget(caption(tr("GROUND"), this));
    column->addSpacing(7);
    auto* grounds = new SegmentRow(this);
    const std::pair<const char*, WidgetGround> groundChoices[] = {{"Paper", WidgetGround::paper},
                                                                  {"Ink", WidgetGround::ink}};
    for (int i = 0; i < 2; ++i) {
        auto* segment = new BackButton(tr(groundChoices[i].first), BackButton::Kind::segment, grounds);
        segment->setSelected(ground == groundChoices[i].second);
        const WidgetGround chosen = groundChoices[i].second;
        connect(segment, &QAbstractButton::clicked, this, [this, chosen] { section_.setGround(widget_, chosen); });
        grounds->add(segment);
        buttons_.push_back({{ControlKind::ground, i}, segment});
    }
    column->addWidget(grounds);
    column->addSpacing(14);

    column->addWidget(caption(tr("SIZE"), this));
    column->addSpacing(7);
    auto* sizeRow = new SegmentRow(this);
    const auto allowed = sizes(widget_);
    for (int i = 0; i < static_cast<int>(allowed.size()); ++i) {
        const WidgetSize choice = allowed[static_cast<std::size_t>(i)];
        auto* segment = new BackButton(tr(BentoArranging::sizeLabel(choice)), BackButton::Kind::segment, sizeRow);
        segment->setSelected(choice == size);
        connect(segment, &QAbstractButton::clicked, this, [this, choice] { section_.setSize(widget_, choice); });
        sizeRow->add(segment);
        buttons_.push_back({{ControlKind::size, i}, segment});
    }
    column->addWidget(sizeRow);
    column->addStretch(1);
    if (customised) {
        auto* reset = new BackButton(tr("Reset this widget"), BackButton::Kind::reset, this);
        connect(reset, &QAbstractButton::clicked, this, [this] { section_.resetWidget(widget_); });
        column->addSpacing(10);
        column->addWidget(reset, 0, Qt::AlignLeft);
        buttons_.push_back({{ControlKind::reset, 0}, reset});
    }
    for (const auto& [which, made] : buttons_) {
        const Control control = which;
        connect(made, &QAbstractButton::pressed, this, [this, control] { focus_ = control; });
    }
}

void BentoWidgetBack::refresh() {
    const std::optional<Control> keep = focus_;
    build();
    for (const auto& [which, made] : buttons_) made->show();
    // The focus stays on its control while it exists.
    if (keep && button(*keep)) {
        focus_ = keep;
        button(*keep)->setFocus(Qt::OtherFocusReason);
    }
}

void BentoWidgetBack::setFocusTo(std::optional<Control> control) {
    focus_ = control;
    if (control) {
        if (QAbstractButton* made = button(*control)) made->setFocus(Qt::TabFocusReason);
    }
}

void BentoWidgetBack::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!focus_) setFocusTo(Control{ControlKind::done, 0});
}

bool BentoWidgetBack::focusNextPrevChild(bool next) {
    const OverviewArrangement& arrangement = section_.cards().arrangement();
    const bool customised = arrangement.widgetSize.contains(widget_) || arrangement.widgetGround.contains(widget_);
    setFocusTo(nextControl(controls(widget_, customised), focus_, next ? 1 : -1));
    return true;
}

void BentoWidgetBack::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        section_.toggleFlip(widget_);
        return;
    }
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        // Holding the key down moves the focus once.
        if (!event->isAutoRepeat()) {
            const bool back = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
            focusNextPrevChild(!back);
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

void BentoWidgetBack::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = ContinuousShape::roundedRect(QRectF(rect()), kCorner);
    painter.fillPath(shape, token(this, tokens::surfacePanel));
    painter.setPen(QPen(token(this, tokens::hairline), 1));
    painter.drawPath(ContinuousShape::roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCorner));
}

// MARK: - The section

BentoSection::BentoSection(OverviewCardsState& cards, OverviewBoardState& board, BentoSectionActions actions,
                           QWidget* parent)
    : QWidget(parent), cards_(cards), cardsAlive_(&cards), board_(board), actions_(std::move(actions)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    header_ = new QWidget(this);
    auto* headRow = new QHBoxLayout(header_);
    headRow->setContentsMargins(2, 0, 2, 0);
    title_ = new PageSectionHeader(tr("Your computer today"), PageSectionRegister::page);
    headRow->addWidget(title_, 1);
    headRow->addSpacing(16);
    arrange_ = new ArrangeButton(header_);
    headRow->addWidget(arrange_);
    arrivalsDot_ = new Dot(6, arrange_);
    // Over the top-trailing corner, 2 in from it each way.
    arrivalsDot_->move(arrange_->width() - 6 - 2, 2);
    connect(arrange_, &QAbstractButton::clicked, this, [this] { setEditing(!editing()); });
    header_->setFixedHeight(static_cast<int>(kHeaderHeight));
    column->addWidget(header_);
    column->addSpacing(static_cast<int>(kHeaderGap));

    grid_ = new QWidget(this);
    gridLayout_ = new BentoGridLayout(grid_);
    column->addWidget(grid_);
    ghost_ = new BentoGhost(grid_);
    ghost_->hide();

    trayArea_ = new TrayArea(this);
    trayArea_->setAccessibleName(tr("Cards taken off the page"));
    auto* trayColumn = new QVBoxLayout(trayArea_);
    trayColumn->setContentsMargins(12, 12 + 10, 12, 10);
    trayColumn->setSpacing(10);
    auto* trayHead = new QHBoxLayout;
    auto* trayTitle = new KitText(tr("OFF THIS PAGE"), FontSpec{11, FontWeight::regular, FontDesign::monospaced},
                                  Color(tokens::inkMuted), trayArea_);
    trayTitle->setTracking(0.88);
    trayHead->addWidget(trayTitle);
    trayHead->addStretch(1);
    auto* reset = new LinkButton(tr("Reset to default"), 12, FontWeight::regular, trayArea_);
    reset->setToolTip(tr("Puts every widget back to its original place, size and colour."));
    connect(reset, &QAbstractButton::clicked, this, [this] { resetBoard(); });
    resetLink_ = reset;
    trayHead->addWidget(reset);
    trayColumn->addLayout(trayHead);
    trayEmpty_ = new KitText(tr("Nothing put away. Every widget Vantry can draw is on the page."),
                             FontSpec{12, FontWeight::regular}, Color(tokens::inkMuted), trayArea_);
    trayEmpty_->setWraps(true);
    trayColumn->addWidget(trayEmpty_);
    chipArea_ = new QWidget(trayArea_);
    new ChipFlow(4, 4, chipArea_);
    trayColumn->addWidget(chipArea_);
    column->addSpacing(20);
    column->addWidget(trayArea_);
    column->addStretch(1);

    lifted_ = new LiftedCard(this);
    landing_ = new KitAnimation(this);
    connect(landing_, &KitAnimation::valueChanged, this, [this](double progress) {
        carry_.pointer = landingFrom_ + (landingTo_ - landingFrom_) * progress + carry_.grab;
        placeLifted();
    });
    // The carry ends once the card has landed.
    connect(landing_, &QAbstractAnimation::finished, this, [this] { endCarry(); });

    connect(&board_, &OverviewBoardState::boardChanged, this, &BentoSection::refresh);
    connect(&cards_, &OverviewCardsState::arrangementChanged, this, &BentoSection::refresh);
    arranging_ = new MotionScope(std::nullopt, cards_.editing() ? 1 : 0, this);
    connect(arranging_, &MotionScope::valueChanged, this, [this](double value) {
        for (const auto& [widget, cell] : cells_) {
            if (cell) cell->setChromeOpacity(value);
        }
        GraphicsEffects::setOpacity(trayArea_, std::clamp(value, 0.0, 1.0));
    });
    connect(&cards_, &OverviewCardsState::editingChanged, this, [this] {
        // Leaving arranging mode turns the card back and ends any carry.
        if (!cards_.editing()) {
            flipped_.reset();
            endCarry();
        }
        refresh();
        // Entering it fades the chrome and the tray in; leaving is at once.
        if (cards_.editing() && !reduceMotion(this)) {
            arranging_->changeWith(0, std::nullopt);
            arranging_->changeWith(1, kArrangeSpring);
        } else {
            arranging_->changeWith(cards_.editing() ? 1 : 0, std::nullopt);
        }
    });
    refresh();
}

double BentoSection::liftedOpacity() const { return static_cast<const LiftedCard*>(lifted_)->opacity(); }

BentoLattice BentoSection::lattice() const {
    return BentoLattice(std::clamp(std::isfinite(lane_) ? lane_ : 0.0, 0.0, BentoLattice::kMaxLane));
}

void BentoSection::setLane(double lane) {
    if (lane_ == lane) return;
    lane_ = lane;
    refresh();
}

bool BentoSection::editing() const { return cards_.editing(); }

void BentoSection::setEditing(bool editing) { cards_.setEditing(editing); }

void BentoSection::toggleFlip(BentoWidget widget) {
    flipped_ = flipped_ == widget ? std::nullopt : std::optional(widget);
    refresh();
}

BentoCardCell* BentoSection::cell(BentoWidget widget) const {
    const auto found = cells_.find(widget);
    return found != cells_.end() ? found->second.data() : nullptr;
}

BentoTrayChip* BentoSection::chip(BentoWidget widget) const {
    const auto found = chips_.find(widget);
    return found != chips_.end() ? found->second.data() : nullptr;
}

WidgetSize BentoSection::sizeOf(BentoWidget widget) const {
    return BentoArranging::effectiveSize(widget, cards_.arrangement().widgetSize);
}

WidgetGround BentoSection::groundOf(BentoWidget widget) const {
    return BentoArranging::effectiveGround(widget, cards_.arrangement().widgetGround);
}

void BentoSection::write(const std::function<void(OverviewArrangement&)>& change) {
    OverviewArrangement arrangement = cards_.arrangement();
    change(arrangement);
    cards_.setArrangement(std::move(arrangement));
}

void BentoSection::setOnPage(BentoWidget widget, bool onPage) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::setWidgetShown(a, widget, onPage); });
}

void BentoSection::setSize(BentoWidget widget, WidgetSize size) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::setWidgetSize(a, widget, size); });
}

void BentoSection::setGround(BentoWidget widget, WidgetGround ground) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::setWidgetGround(a, widget, ground); });
}

void BentoSection::resetWidget(BentoWidget widget) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::resetWidgetLook(a, widget); });
}

void BentoSection::resetBoard() {
    write([](OverviewArrangement& a) { OverviewArrangementStore::reset(a); });
    cards_.setBentoSession({});
}

void BentoSection::move(BentoWidget widget, bool right, const std::vector<BentoWidget>& shown) {
    write([&](OverviewArrangement& a) { OverviewArrangementStore::nudgeWidget(a, widget, right, shown); });
}

QRectF BentoSection::boardFrame() const { return QRectF(grid_->geometry()); }

void BentoSection::beginCarry(BentoWidget widget, bool fromTray, QPointF grab, QSizeF size) {
    // A card still landing lands at once.
    if (landing_->state() == QAbstractAnimation::Running) endCarry();
    carry_.lifted = widget;
    carry_.over = fromTray ? std::nullopt : std::optional(widget);
    carry_.grab = grab;
    carry_.size = size;
    carry_.holding = true;
    carry_.fromTray = fromTray;
    carry_.overTray = false;
    // A picture of what is carried floats under the pointer: the card when
    // the widget has one on the board, else its chip.
    if (!fromTray && cardMap_.contains(widget)) {
        static_cast<LiftedCard*>(lifted_)->setPicture(cardPicture(widget, size));
    } else if (BentoTrayChip* source = chip(widget)) {
        static_cast<LiftedCard*>(lifted_)->setPicture(source->grab());
    }
    if (auto* made = chip(widget)) made->setCarried(true);
    refresh();
}

void BentoSection::moveCarry(BentoWidget widget, QPointF point) {
    if (carry_.lifted != widget) return;
    carry_.pointer = point;
    const bool inside = trayArea_->isVisible() && QRectF(trayArea_->geometry()).contains(point);
    if (inside != carry_.overTray) {
        carry_.overTray = inside;
        static_cast<TrayArea*>(trayArea_)->setLit(inside, !reduceMotion(this));
        static_cast<LiftedCard*>(lifted_)->setOverTray(inside, !reduceMotion(this));
    }
    placeLifted();
    if (inside) return;
    const QRectF frame = boardFrame();
    if (frame.isEmpty() && shown_.empty()) return;
    const BentoLattice lattice = BentoArranging::boardLattice(lane_, frame.width());
    const auto widgets = BentoArranging::boardWidgets(shown_, widget, cards_.arrangement().widgetOrder,
                                                      cards_.arrangement().widgetsHidden);
    const auto packed = boardLayout(widgets, cards_.arrangement().widgetSize, lattice.columns);
    const auto cellAt = lattice.cell(point.x() - frame.x(), point.y() - frame.y(), packed.rows);
    if (!cellAt) return;
    const auto there = BentoArranging::widgetAt(cellAt->first, cellAt->second, packed);
    if (!there) return;
    if (*there == widget || carry_.over == there) {
        carry_.over = *there;
        return;
    }
    carry_.over = *there;
    const bool fromTray = carry_.fromTray;
    // The carried card moves next to the card it reached; one from the tray
    // comes back onto the page on the way.
    write([&](OverviewArrangement& a) { OverviewArrangementStore::moveWidget(a, widget, *there); });
    if (fromTray) {
        const auto [w, h] = BentoArranging::cardSize(lattice, sizeOf(widget));
        carry_.fromTray = false;
        carry_.grab = QPointF(w / 2, h / 2);
        carry_.size = QSizeF(w, h);
        if (auto* made = chip(widget)) made->setCarried(false);
        if (cardMap_.contains(widget)) static_cast<LiftedCard*>(lifted_)->setPicture(cardPicture(widget, carry_.size));
        placeLifted();
    }
}

QPixmap BentoSection::cardPicture(BentoWidget widget, QSizeF size) {
    const BentoLattice grid = lattice();
    BentoSpan cells = span(sizeOf(widget));
    cells.columns = std::max(1, std::min(cells.columns, grid.columns));
    // The card's front as the board draws it while arranging, drawn in this
    // section's environment (scheme, ground) and thrown away.
    auto* front = new BentoWidgetView({cardMap_.at(widget), groundOf(widget), cells, true}, {}, {}, this);
    front->hide();
    front->resize(size.toSize());
    const QPixmap picture = front->grab();
    delete front;
    return picture;
}

void BentoSection::dropCarry(BentoWidget widget) {
    if (carry_.lifted != widget || landing_->state() == QAbstractAnimation::Running) return;
    if (carry_.overTray) {
        setOnPage(widget, false);
        endCarry();
        return;
    }
    // The card glides onto the slot it already has (nothing else is
    // written); one with no slot, as a chip that never reached a card, or
    // under Reduce Motion, ends where it is.
    BentoCardCell* home = cell(widget);
    if (!home || carry_.fromTray || !carry_.holding || reduceMotion(this)) {
        endCarry();
        return;
    }
    const BentoRect rect = placedRect(lattice(), gridLayout_->placement(home), grid_->width());
    landingFrom_ = carry_.pointer - carry_.grab;
    landingTo_ = QPointF(grid_->pos()) + QPointF(rect.x, rect.y);
    landing_->run(kSettleSpring);
}

void BentoSection::endCarry() {
    landing_->stop();
    const auto was = carry_.lifted;
    carry_ = Carry{.pointer = carry_.pointer};
    static_cast<TrayArea*>(trayArea_)->setLit(false, false);
    static_cast<LiftedCard*>(lifted_)->setOverTray(false, false);
    lifted_->hide();
    if (was) {
        if (auto* made = chip(*was)) made->setCarried(false);
        refresh();
    }
}

void BentoSection::placeLifted() {
    if (!carry_.lifted || !carry_.holding) {
        lifted_->hide();
        return;
    }
    const double margin = LiftedCard::kMargin;
    const QPointF origin = carry_.pointer - carry_.grab;
    lifted_->setGeometry(QRectF(origin.x() - margin, origin.y() - margin, carry_.size.width() + 2 * margin,
                                carry_.size.height() + 2 * margin)
                             .toRect());
    lifted_->show();
    lifted_->raise();
}

void BentoSection::resizeTravelled(BentoWidget widget, double distance) {
    WidgetSize from = sizeOf(widget);
    int steps = 0;
    if (resize_ && resize_->widget == widget) {
        from = resize_->from;
        steps = resize_->steps;
    }
    steps = BentoArranging::resizeSteps(distance, steps);
    resize_ = Resize{widget, from, steps};
    const WidgetSize size = steppedSize(widget, from, steps);
    if (size != sizeOf(widget)) setSize(widget, size);
}

void BentoSection::resizeEnded() { resize_.reset(); }

void BentoSection::nudgeSize(BentoWidget widget, int steps) {
    setSize(widget, steppedSize(widget, sizeOf(widget), steps));
}

QMenu* BentoSection::makeMenu(BentoWidget widget, bool inTray, QWidget* parent) {
    auto* menu = new QMenu(parent);
    if (const auto page = BentoArranging::pageFor(widget); page && domain(widget)) {
        const QString name = QString::fromUtf8(title(*domain(widget)));
        menu->addAction(tr("Open %1").arg(name), this, [this, page] {
            if (actions_.openPage) actions_.openPage(*page);
        });
        menu->addSeparator();
    }
    QMenu* sizeMenu = menu->addMenu(tr("Size"));
    const WidgetSize current = sizeOf(widget);
    for (WidgetSize size : sizes(widget)) {
        QAction* action = sizeMenu->addAction(tr(BentoArranging::sizeLabel(size)), this,
                                              [this, widget, size] { setSize(widget, size); });
        action->setCheckable(true);
        action->setChecked(size == current);
    }
    sizeMenu->setEnabled(!inTray);
    QMenu* groundMenu = menu->addMenu(tr("Ground"));
    const WidgetGround ground = groundOf(widget);
    for (const auto& [label, choice] :
         std::initializer_list<std::pair<const char*, WidgetGround>>{{"Paper", WidgetGround::paper},
                                                                    {"Ink", WidgetGround::ink}}) {
        QAction* action = groundMenu->addAction(tr(label), this, [this, widget, choice] { setGround(widget, choice); });
        action->setCheckable(true);
        action->setChecked(choice == ground);
    }
    groundMenu->setEnabled(!inTray);
    if (!inTray) menu->addAction(tr("Edit Widget…"), this, [this, widget] { toggleFlip(widget); });
    menu->addSeparator();
    const std::vector<BentoWidget> neighbours = inTray ? tray_ : shown_;
    QAction* left = menu->addAction(tr("Move Left"), this, [this, widget, neighbours] { move(widget, false, neighbours); });
    QAction* right =
        menu->addAction(tr("Move Right"), this, [this, widget, neighbours] { move(widget, true, neighbours); });
    left->setEnabled(!inTray && (neighbours.empty() || neighbours.front() != widget));
    right->setEnabled(!inTray && (neighbours.empty() || neighbours.back() != widget));
    menu->addSeparator();
    menu->addAction(inTray ? tr("Add to Overview") : tr("Take off this page"), this,
                    [this, widget, inTray] { setOnPage(widget, inTray); });
    return menu;
}

void BentoSection::refresh() {
    // At quit the window may outlive the model's states.
    if (!cardsAlive_) return;
    const BentoBoard& board = board_.board();
    const OverviewArrangement& arrangement = cards_.arrangement();
    const bool arranging = editing();
    cardMap_.clear();
    for (const BentoCard& card : board.cards) cardMap_[card.widget] = card;
    // The board's cards in the stored order, so a carried card's moves show at once.
    std::vector<BentoWidget> onBoard;
    for (BentoWidget widget : arrangement.widgetOrder) {
        if (cardMap_.contains(widget) && !arrangement.widgetsHidden.contains(widget)) onBoard.push_back(widget);
    }
    const BentoLattice grid = lattice();
    const auto packed = boardLayout(onBoard, arrangement.widgetSize, grid.columns);
    rows_ = packed.rows;
    shown_.clear();
    for (const auto& slot : packed.readingOrder()) shown_.push_back(slot.id);
    tray_.clear();
    for (BentoWidget widget : arrangement.widgetOrder) {
        // Waiting in the tray: what the board lists there, and a card just taken off.
        const bool listed = std::find(board.tray.begin(), board.tray.end(), widget) != board.tray.end() ||
                            cardMap_.contains(widget);
        if (listed && arrangement.widgetsHidden.contains(widget)) tray_.push_back(widget);
    }

    gridLayout_->setLattice(grid, rows_);
    gridLayout_->setGlide(reduceMotion(this)  ? std::nullopt
                          : carry_.lifted || resize_ ? std::optional(kCarrySpring)
                                                    : std::optional(kSettleSpring));
    // Cells: kept per widget, so hover and focus survive a new reading.
    for (auto it = cells_.begin(); it != cells_.end();) {
        if (!it->second || std::find(onBoard.begin(), onBoard.end(), it->first) == onBoard.end()) {
            if (it->second) {
                gridLayout_->removeWidget(it->second);
                it->second->deleteLater();
                it->second->hide();
            }
            it = cells_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& slot : packed.placed) {
        const BentoCard& card = cardMap_.at(slot.id);
        BentoCardCell* made = cell(slot.id);
        const BentoPlacement placement{slot.column, slot.row, slot.span};
        if (!made) {
            made = new BentoCardCell(*this, card, grid_);
            cells_[slot.id] = made;
            gridLayout_->addWidget(made, placement);
            made->show();
        } else {
            gridLayout_->setPlacement(made, placement);
        }
        made->setCard(card, groundOf(slot.id), sizeOf(slot.id), slot.span, arranging, flipped_ == slot.id,
                      carry_.lifted == slot.id);
    }
    // The ghost lies where the carried card would land.
    ghost_->setVisible(false);
    if (carry_.lifted) {
        for (const auto& slot : packed.placed) {
            if (slot.id != *carry_.lifted) continue;
            const BentoRect rect = placedRect(grid, {slot.column, slot.row, slot.span}, grid_->width());
            ghost_->setPaper(groundOf(slot.id) == WidgetGround::paper);
            ghost_->setGeometry(QRectF(rect.x, rect.y, rect.width, rect.height).toRect());
            ghost_->show();
            ghost_->raise();
        }
    }
    // The back of the turned card covers its slot exactly.
    const bool backWanted = flipped_ && std::find(shown_.begin(), shown_.end(), *flipped_) != shown_.end();
    if (back_ && (!backWanted || back_->widget() != *flipped_)) {
        gridLayout_->removeWidget(back_);
        back_->hide();
        back_->deleteLater();
        back_ = nullptr;
    }
    if (backWanted) {
        BentoPlacement placement;
        for (const auto& slot : packed.placed) {
            if (slot.id == *flipped_) placement = {slot.column, slot.row, slot.span};
        }
        if (!back_) {
            back_ = new BentoWidgetBack(*this, *flipped_, grid_);
            gridLayout_->addWidget(back_, placement);
            back_->show();
            // The back turns in with the turning spring.
            if (!reduceMotion(this)) {
                GraphicsEffects::setOpacity(back_, 0);
                QPointer<BentoWidgetBack> back = back_;
                auto* turn = new MotionScope(std::nullopt, 0, back_);
                connect(turn, &MotionScope::valueChanged, back_, [back](double value) {
                    if (back) GraphicsEffects::setOpacity(back, std::clamp(value, 0.0, 1.0));
                });
                turn->changeWith(1, kTurnSpring);
            }
        } else {
            gridLayout_->setPlacement(back_, placement);
            back_->refresh();
        }
        back_->raise();
    } else if (flipped_ && !cardMap_.contains(*flipped_)) {
        flipped_.reset();
    }

    // The header stands only with cards on the board.
    header_->setVisible(!shown_.empty());
    arrange_->setChecked(arranging);
    arrivalsDot_->setVisible(!arrangement.widgetArrivals.empty() && !arranging);

    // The tray, while arranging.
    trayArea_->setVisible(arranging);
    resetLink_->setVisible(!cards_.isUntouched());
    trayEmpty_->setVisible(tray_.empty());
    chipArea_->setVisible(!tray_.empty());
    for (auto it = chips_.begin(); it != chips_.end();) {
        if (!it->second || std::find(tray_.begin(), tray_.end(), it->first) == tray_.end()) {
            if (it->second && carry_.lifted != it->first) {
                it->second->hide();
                it->second->deleteLater();
            } else if (it->second) {
                // A chip carried onto the board stays until the carry ends.
                ++it;
                continue;
            }
            it = chips_.erase(it);
        } else {
            ++it;
        }
    }
    auto* flow = static_cast<ChipFlow*>(chipArea_->layout());
    for (BentoWidget widget : tray_) {
        BentoTrayChip* made = chip(widget);
        if (!made) {
            made = new BentoTrayChip(*this, widget, chipArea_);
            chips_[widget] = made;
            flow->addWidget(made);
            made->show();
        }
        made->setArrival(arrangement.widgetArrivals.contains(widget));
        made->setCarried(carry_.lifted == widget && carry_.fromTray);
    }
    // Chips in the tray's order.
    for (BentoWidget widget : tray_) {
        if (BentoTrayChip* made = chip(widget)) {
            flow->removeWidget(made);
            flow->addWidget(made);
        }
    }
    grid_->setFixedHeight(static_cast<int>(std::ceil(BentoLattice::height(rows_, grid.unitFor(grid_->width())))));
    relayout();
    updateGeometry();
    emit heightChanged();
}

void BentoSection::relayout() {
    if (auto* column = layout()) column->activate();
    placeLifted();
}

QSize BentoSection::sizeHint() const {
    const int width = static_cast<int>(std::ceil(lattice().lane));
    return {width, heightForWidth(width)};
}

int BentoSection::heightForWidth(int width) const {
    const BentoLattice grid = lattice();
    double height = 0;
    if (!shown_.empty()) height += kHeaderHeight + kHeaderGap;
    height += BentoLattice::height(rows_, grid.unitFor(width));
    if (editing()) {
        height += 20;
        height += trayArea_->layout()->hasHeightForWidth() ? trayArea_->layout()->totalHeightForWidth(width)
                                                            : trayArea_->sizeHint().height();
    }
    return static_cast<int>(std::ceil(height));
}

void BentoSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const BentoLattice grid = lattice();
    grid_->setFixedHeight(static_cast<int>(std::ceil(BentoLattice::height(rows_, grid.unitFor(grid_->width())))));
}

void BentoSection::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (cardsAlive_) endCarry();
}

}  // namespace vantry
