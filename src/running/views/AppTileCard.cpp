#include "running/views/AppTileCard.h"
#include "ui/views/GraphicsEffects.h"
#include "ui/views/ViewText.h"

#include "apps/views/AppIconImage.h"
#include "model/services/AppServices.h"
#include "processes/services/ProcessServicing.h"
#include "running/views/AppTileBack.h"
#include "running/views/AppTileMarks.h"
#include "ui/DesignTokens.h"
#include "ui/views/CapturesPress.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/EscapeShortcut.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/PauseIconButton.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace vantry {

namespace {

constexpr double kTurnedFaceOpacity = 0.45;
// The turn: a critically damped spring of 0.25 s; the selection ring: 0.4 s.
constexpr AnimationSpec kTurnMotion = tokens::snapSpring;

// The back comes in growing from 96 % while fading in, and leaves the same way.
Transition backTransition() { return Transition::scaled(0.96).combined(Transition::fade()); }

void runIfSet(const std::function<void()>& action) {
    if (action) action();
}

// The back's own surface: the card's ground over the dimmed face, so the
// back reads on its own (with the amber wash of an app that needs attention).
class BackSurface : public QWidget {
public:
    BackSurface(double radius, bool attention, QWidget* parent) : QWidget(parent), radius_(radius), attention_(attention) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect());
        const QPainterPath shape = ContinuousShape::roundedRect(card, radius_);
        QColor ground = toQColor(environment.color(tokens::surfaceCard));
        ground.setAlphaF(ground.alphaF() * 0.94);
        painter.fillPath(shape, ground);
        if (attention_) {
            QLinearGradient wash(card.topLeft(), card.bottomRight());
            wash.setColorAt(0, toQColor(environment.color(tokens::amber.at(0.16))));
            wash.setColorAt(0.34, toQColor(environment.color(tokens::amber.at(0.05))));
            wash.setColorAt(0.62, Qt::transparent);
            painter.fillPath(shape, wash);
        }
    }

private:
    double radius_;
    bool attention_;
};

}  // namespace

AppTileCard::Actions AppTileCard::Actions::holdingFirst(std::function<void()> hold, Actions actions) {
    for (auto* action : {&actions.turn, &actions.pause, &actions.resume, &actions.quit}) {
        if (!*action) continue;
        *action = [hold, act = std::move(*action)] {
            if (hold) hold();
            act();
        };
    }
    return actions;
}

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
    if (banner_) setFixedSize(kSide, kSide);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setObjectName(viewText("tile:" + tile_.app.bundlePath));
    connect(ring_, &MotionScope::valueChanged, this, [this] { update(); });
    connect(turnMotion_, &MotionScope::valueChanged, this, [this] {
        dimFace();
        update();
        emit liftChanged();
    });
    connect(EscapeShortcut::make(this, Qt::WidgetWithChildrenShortcut), &QShortcut::activated, this, [this] {
        if (turned_) runIfSet(actions_.turn);
    });
    turnMark_ = new AppTileTurnMark(tile_.size == AppTileSize::half, this);
    turnMark_->hide();
    rebuildFace();
    rebuildBack();
    placeChrome();
}

int AppTileCard::iconSize() const {
    if (tile_.size == AppTileSize::half) return 24;
    if (banner_) return 32;
    return tile_.size == AppTileSize::doubleSize ? 40 : 34;
}

QPoint AppTileCard::iconOrigin() const {
    const int leading = banner_ ? 14 : 16;
    if (tile_.size == AppTileSize::half) return {leading, (height() - iconSize()) / 2};
    return {leading, banner_ ? 14 : 16};
}

int AppTileCard::turnMarkPadding() const {
    if (tile_.size == AppTileSize::half) return 7;
    return banner_ ? 11 : 13;
}

void AppTileCard::setTile(AppTile tile) {
    if (tile == tile_) return;
    const bool sizeChanged = tile.size != tile_.size;
    tile_ = std::move(tile);
    // A scan moves figures the face does not show (pids, exact bytes, the
    // processor): the face and the card's own drawing stay as they are.
    if (!sizeChanged && face_ && face_->keep(tile_)) {
        refreshArtwork();
        if (turned_) rebuildBack();
        return;
    }
    if (sizeChanged) {
        ChildSwap::retire(turnMark_);
        turnMark_ = new AppTileTurnMark(tile_.size == AppTileSize::half, this);
    }
    rebuildFace();
    rebuildBack();
    placeChrome();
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
        backView_ = nullptr;
        leaving->setAttribute(Qt::WA_TransparentForMouseEvents);
        MotionTransition::remove(leaving, backTransition(), motion, [leaving = QPointer<QWidget>(leaving)] {
            ChildSwap::retire(leaving);
        });
    }
    rebuildBack();
    if (back_) MotionTransition::insert(back_, backTransition(), motion);
    turnMotion_->change(turned ? 1 : 0, reduceMotion);
    placeChrome();
    update();
    emit liftChanged();
}

double AppTileCard::faceOpacity() const { return 1 - (1 - kTurnedFaceOpacity) * turnMotion_->value(); }

void AppTileCard::dimFace() {
    if (!face_) return;
    GraphicsEffects::setOpacity(face_, faceOpacity());
}

void AppTileCard::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    ring_->change(selected ? 2 : 0, KitEnvironment::of(this).reduceMotion);
}

double AppTileCard::ringWidth() const { return ring_->value(); }

std::optional<Shadow> AppTileCard::liftShadow() const {
    if (!hovering_ && !turned_) return std::nullopt;
    const ViewEnvironment environment = KitEnvironment::of(this);
    const Rgba ink = environment.color(tile_.needsAttention() ? tokens::amber.at(0.22) : tokens::inkLabel.at(0.13));
    return Shadow{toQColor(ink), 26, QPointF(0, 8)};
}

QString AppTileCard::spokenLabel() const {
    const QString name = viewText(tile_.app.name);
    if (tile_.isPaused()) return tr("%1, paused, still holding %2").arg(name, viewText(tile_.value));
    const QString reading = tr("%1, %2").arg(viewText(tile_.lead.value), viewText(tile_.lead.caption));
    if (tile_.sentence && tile_.payoff) {
        return tr("%1, %2, %3. %4").arg(name, viewText(*tile_.sentence), reading, viewText(tile_.payoff->onBack));
    }
    if (tile_.sentence) return tr("%1, %2, %3").arg(name, viewText(*tile_.sentence), reading);
    return tr("%1, %2").arg(name, reading);
}

QStringList AppTileCard::accessibleActionNames() const {
    return {tr("Show what you can do"), selected_ ? tr("Deselect") : tr("Select")};
}

void AppTileCard::doAccessibleAction(const QString& action) {
    if (action == tr("Show what you can do")) runIfSet(actions_.turn);
    else if (action == tr("Select") || action == tr("Deselect")) runIfSet(actions_.pick);
}

void AppTileCard::rebuildFace() {
    ChildSwap::retire(face_);
    face_ = new AppTileFace(tile_, layout(), this);
    face_->setContentsMargins(padding(), padding(), padding(), padding());
    face_->setGeometry(rect());
    // The face dims under the back and takes no pointer.
    face_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dimFace();
    face_->lower();
    face_->show();
    refreshArtwork();
    artwork_->show();
    artwork_->raise();
}

void AppTileCard::refreshArtwork() {
    // The icon: hold to pause, click to resume a paused app. The card keeps
    // the button and tells it the state each time the tile changes, so a
    // press acts on the state the tile shows then.
    const bool paused = tile_.isPaused();
    std::vector<ProcessToken> processes = tile_.app.tokens(paused ? tile_.app.pause.paused : tile_.app.pause.pausable);
    if (artwork_ && artworkSize_ != iconSize()) {
        ChildSwap::retire(artwork_);
        captures_ = nullptr;
    }
    if (!artwork_) {
        auto toggle = [this](bool pause, std::vector<ProcessToken>) {
            if (pause) {
                runIfSet(actions_.pause);
            } else {
                runIfSet(actions_.resume);
            }
        };
        artwork_ = new PauseIconButton(new AppIconImage(tile_.app.bundlePath, iconSize()), iconSize(), paused,
                                       !tile_.app.pause.pausable.empty(), viewText(tile_.app.name), hovering_, processes,
                                       std::move(toggle), {}, {}, this);
        captures_ = new CapturesPress(artwork_);
        artworkSize_ = iconSize();
    } else {
        artwork_->setPaused(paused);
        artwork_->setPausable(!tile_.app.pause.pausable.empty());
        artwork_->setProcesses(processes);
    }
}

void AppTileCard::rebuildBack() {
    if (back_) {
        back_->hide();
        back_->deleteLater();
        back_ = nullptr;
        backView_ = nullptr;
    }
    if (!turned_) return;
    back_ = new BackSurface(cornerRadius(), tile_.needsAttention(), this);
    back_->setGeometry(rect());
    auto* column = new QVBoxLayout(back_);
    column->setContentsMargins(padding(), padding(), padding(), padding());
    QMenu* commands = !banner_ && actions_.commands ? actions_.commands() : nullptr;
    backView_ = new AppTileBack(tile_, layout(), !banner_,
                                AppTileBack::Actions{actions_.quit, actions_.resume, actions_.details}, commands);
    column->addWidget(backView_);
    back_->show();
    if (artwork_) artwork_->raise();
    back_->setFocus();
}

void AppTileCard::placeChrome() {
    if (artwork_) {
        artwork_->move(iconOrigin());
        artwork_->raise();
    }
    if (turnMark_) {
        const int pad = turnMarkPadding();
        turnMark_->move(width() - pad - turnMark_->width(), pad);
        turnMark_->setVisible(hovering_ && !turned_);
        turnMark_->raise();
    }
}

bool AppTileCard::event(QEvent* event) {
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        hovering_ = event->type() == QEvent::HoverEnter;
        if (artwork_) artwork_->setRevealed(hovering_);
        placeChrome();
        update();
        emit liftChanged();
    }
    return QWidget::event(event);
}

void AppTileCard::mousePressEvent(QMouseEvent* event) { event->accept(); }

void AppTileCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPainterPath shape = ContinuousShape::roundedRect(QRectF(rect()), cornerRadius());
    if (!shape.contains(event->position())) return;
    // Control stands in for the Command key of the platform the card was drawn for.
    if (event->modifiers() & Qt::ControlModifier) runIfSet(actions_.pick);
    else runIfSet(actions_.turn);
}

void AppTileCard::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (face_) face_->setGeometry(rect());
    if (back_) back_->setGeometry(rect());
    placeChrome();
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
    // The banner has no room for a shadow in its strip: its lift is an edge.
    if (const double lift = hovering_ ? 1 : turnMotion_->value(); banner_ && lift > 0) {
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
