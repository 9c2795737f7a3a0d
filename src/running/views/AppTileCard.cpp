#include "running/views/AppTileCard.h"

#include "apps/views/AppIconImage.h"
#include "model/services/AppServices.h"
#include "processes/services/ProcessServicing.h"
#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionScope.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/PauseIconButton.h"
#include "ui/views/ShadowPainter.h"
#include "ui/views/TintPillButton.h"

#include <QAccessibleActionInterface>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace vantry {

namespace {

constexpr int kPadding = 14;
constexpr int kIcon = 32;
constexpr double kTurnedFaceOpacity = 0.45;
// The turn: a critically damped spring of 0.25 s.
constexpr AnimationSpec kTurnMotion = tokens::snapSpring;

// The back comes in growing from 96 % while fading in, and leaves the same way.
Transition backTransition() { return Transition::scaled(0.96).combined(Transition::fade()); }

QString qs(const std::string& value) { return QString::fromStdString(value); }

void run(const std::function<void()>& action) {
    if (action) action();
}

}  // namespace

AppTileCard::AppTileCard(AppTile tile, bool banner, bool isTurned, bool isSelected, Actions actions, QWidget* parent)
    : QWidget(parent),
      tile_(std::move(tile)),
      banner_(banner),
      turned_(isTurned),
      selected_(isSelected),
      actions_(std::move(actions)),
      ring_(new MotionScope(tokens::gentleSpring, isSelected ? 2 : 0, this)),
      turnMotion_(new MotionScope(kTurnMotion, isTurned ? 1 : 0, this)) {
    AccessibleControl::installFactory();
    setAttribute(Qt::WA_Hover);
    setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    setObjectName(qs("tile:" + tile_.app.bundlePath));
    connect(ring_, &MotionScope::valueChanged, this, [this] { update(); });
    connect(turnMotion_, &MotionScope::valueChanged, this, [this] {
        dimFace();
        update();
    });
    connect(EscapeShortcut::make(this, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this, [this] {
        if (turned_) run(actions_.turn);
    });
    rebuildFace();
    rebuildBack();
}

void AppTileCard::setTile(AppTile tile) {
    if (tile == tile_) return;
    tile_ = std::move(tile);
    rebuildFace();
    rebuildBack();
    update();
}

void AppTileCard::setTurned(bool turned) {
    if (turned == turned_) return;
    turned_ = turned;
    const bool reduceMotion = KitEnvironment::of(this).reduceMotion;
    const std::optional<AnimationSpec> motion = reduceMotion ? std::nullopt : std::optional(kTurnMotion);
    if (back_) {
        // The leaving back takes no more clicks and goes once it has faded.
        QWidget* leaving = std::exchange(back_, nullptr);
        leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
        MotionTransition::remove(leaving, backTransition(), motion, [leaving = QPointer<QWidget>(leaving)] {
            if (leaving) leaving->deleteLater();
        });
    }
    rebuildBack();
    if (back_) MotionTransition::insert(back_, backTransition(), motion);
    turnMotion_->change(turned ? 1 : 0, reduceMotion);
    update();
}

double AppTileCard::faceOpacity() const { return 1 - (1 - kTurnedFaceOpacity) * turnMotion_->value(); }

void AppTileCard::dimFace() {
    auto* dim = qobject_cast<QGraphicsOpacityEffect*>(face_->graphicsEffect());
    if (!dim) {
        dim = new QGraphicsOpacityEffect(face_);
        face_->setGraphicsEffect(dim);
    }
    dim->setOpacity(faceOpacity());
}

void AppTileCard::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    ring_->change(selected ? 2 : 0, KitEnvironment::of(this).reduceMotion);
}

double AppTileCard::ringWidth() const { return ring_->value(); }

QString AppTileCard::spokenLabel() const {
    const QString name = qs(tile_.app.name);
    if (!tile_.app.pause.paused.empty()) return tr("%1, paused, still holding %2").arg(name, qs(tile_.value));
    if (tile_.shortSentence) return tr("%1, %2, %3").arg(name, qs(*tile_.shortSentence), qs(tile_.value));
    return tr("%1, %2").arg(name, qs(tile_.value));
}

QStringList AppTileCard::accessibleActionNames() const {
    return {tr("Show what you can do"), selected_ ? tr("Deselect") : tr("Select")};
}

void AppTileCard::doAccessibleAction(const QString& action) {
    if (action == tr("Show what you can do")) run(actions_.turn);
    else if (action == tr("Select") || action == tr("Deselect")) run(actions_.pick);
}

void AppTileCard::rebuildFace() {
    if (face_) {
        face_->hide();
        face_->deleteLater();
    }
    face_ = new QWidget(this);
    face_->setGeometry(rect());
    auto* column = new QVBoxLayout(face_);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(1);
    // The header stands beside the icon.
    auto* header = new QVBoxLayout;
    header->setContentsMargins(kIcon + 4, 0, 0, 0);
    header->setSpacing(1);
    header->addWidget(new KitText(qs(tile_.app.name), FontSpec{13.5, FontWeight::semibold}, tokens::inkLabel));
    if (tile_.shortSentence) {
        header->addWidget(new KitText(qs(*tile_.shortSentence), FontSpec{11.5},
                                      tile_.needsAttention() ? Color(tokens::amberText2) : Color(tokens::inkLabel.at(0.45))));
    }
    column->addLayout(header);
    column->addStretch(1);
    column->addWidget(new KitText(qs(tile_.value), FontSpec{13, FontWeight::regular, FontDesign::monospaced}.monospacedDigits(),
                                  tokens::inkLabel));
    // The face dims under the back and takes no pointer while turned.
    face_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dimFace();
    face_->lower();
    face_->show();

    // The icon: hold to pause, click to resume a paused app.
    const bool paused = !tile_.app.pause.paused.empty();
    std::vector<ProcessToken> processes = tile_.app.tokens(paused ? tile_.app.pause.paused : tile_.app.pause.pausable);
    if (!artwork_) {
        // Pausing and resuming go to the process service from the environment.
        auto toggle = [this](bool pause, std::vector<ProcessToken> tokens) {
            const AppServices* services = KitEnvironment::of(this).services;
            ProcessServicing* service = services ? services->processes : nullptr;
            if (!service) return;
            if (pause) {
                service->pause(std::move(tokens));
            } else {
                service->resume(std::move(tokens));
            }
        };
        artwork_ = new PauseIconButton(new AppIconImage(tile_.app.bundlePath, kIcon), kIcon, paused,
                                       !tile_.app.pause.pausable.empty(), qs(tile_.app.name), false, processes,
                                       std::move(toggle), {}, {}, this);
        artwork_->move(kPadding, kPadding);
    } else {
        artwork_->setPaused(paused);
        artwork_->setPausable(!tile_.app.pause.pausable.empty());
        artwork_->setProcesses(processes);
    }
    artwork_->raise();
}

void AppTileCard::rebuildBack() {
    if (back_) {
        back_->hide();
        back_->deleteLater();
        back_ = nullptr;
    }
    if (!turned_) return;
    back_ = new QWidget(this);
    back_->setGeometry(rect());
    auto* column = new QVBoxLayout(back_);
    column->setContentsMargins(kPadding, kPadding + kIcon + 8, kPadding, kPadding);
    column->setSpacing(6);
    const TintPillButton::Look look{styleFont(TextStyle::callout, FontWeight::semibold), 10, 5, 0.14, 0};
    if (!tile_.app.pause.paused.empty()) {
        auto* resume = new TintPillButton(tr("Resume"), std::string("play.fill"), tokens::greenAccent, look);
        connect(resume, &QAbstractButton::clicked, this, [this] { run(actions_.resume); });
        column->addWidget(resume, 0, Qt::AlignLeft);
    }
    auto* quit = new TintPillButton(tr("Quit"), std::string("xmark"), tokens::redText, look);
    connect(quit, &QAbstractButton::clicked, this, [this] { run(actions_.quit); });
    column->addWidget(quit, 0, Qt::AlignLeft);
    auto* details = new TintPillButton(tr("Show details"), std::nullopt, tokens::inkBody, look);
    connect(details, &QAbstractButton::clicked, this, [this] { run(actions_.details); });
    column->addWidget(details, 0, Qt::AlignLeft);
    column->addStretch(1);
    back_->show();
    if (artwork_) artwork_->raise();
    back_->setFocus();
}

bool AppTileCard::event(QEvent* event) {
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        hovering_ = event->type() == QEvent::HoverEnter;
        update();
    }
    return QWidget::event(event);
}

void AppTileCard::mousePressEvent(QMouseEvent* event) { event->accept(); }

void AppTileCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPainterPath shape = ContinuousShape::roundedRect(QRectF(rect()), cornerRadius());
    if (!shape.contains(event->position())) return;
    // Control stands in for the Command key of the platform the card was drawn for.
    if (event->modifiers() & Qt::ControlModifier) run(actions_.pick);
    else run(actions_.turn);
}

void AppTileCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (face_) face_->setGeometry(rect());
    if (back_) back_->setGeometry(rect());
}

void AppTileCard::paintEvent(QPaintEvent*) {
    const ViewEnvironment environment = KitEnvironment::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect());
    const QPainterPath shape = ContinuousShape::roundedRect(card, cornerRadius());
    painter.fillPath(shape, toQColor(environment.color(tokens::surfaceCard)));
    if (tile_.needsAttention()) {
        QLinearGradient wash(card.topLeft(), card.bottomRight());
        wash.setColorAt(0, toQColor(environment.color(tokens::amber.at(0.16))));
        wash.setColorAt(0.34, toQColor(environment.color(tokens::amber.at(0.05))));
        wash.setColorAt(0.62, Qt::transparent);
        painter.fillPath(shape, wash);
    }
    // The lift comes with the turn, and at once under the pointer.
    if (const double lift = hovering_ ? 1 : turnMotion_->value(); lift > 0) {
        painter.save();
        painter.setOpacity(lift);
        painter.setPen(QPen(toQColor(environment.color(tile_.needsAttention() ? tokens::amber.at(0.35)
                                                                               : tokens::inkPrimary.at(0.14))),
                            1));
        painter.drawPath(ContinuousShape::roundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius()));
        painter.restore();
    }
    if (const double ring = ringWidth(); ring > 0) {
        painter.setPen(QPen(toQColor(environment.color(tokens::violet)), ring));
        painter.drawPath(ContinuousShape::roundedRect(card.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2),
                                                      cornerRadius() - ring / 2));
    }
}

}  // namespace vantry
