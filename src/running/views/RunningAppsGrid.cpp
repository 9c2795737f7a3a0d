/*
 * Keeps one card widget per running app and moves the cards as passes of tiles arrive. A pass
 * enters through show(), which either parks it in deferred_ while placesHeld() is true or packs
 * it, matches cards to tiles by id and calls place(). place() turns the packing into pixel
 * rectangles in targets_, and glide_ carries the cards there from starts_. A parked pass comes
 * back through releasePlaces(), called on a leave here and by the owner when a press ends. Shadows
 * are drawn by the grid itself, so it repaints whenever a card moves or lifts.
 */
#include "running/views/RunningAppsGrid.h"

#include "ui/DesignTokens.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScope.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// A lane that is NaN or infinite counts as 0, since std::clamp can't bring NaN into range; -5 also
// gives 0, and 1000 gives 884.
double clampedLane(double lane) { return std::isfinite(lane) ? std::clamp(lane, 0.0, RunningAppsGrid::kLaneCap) : 0; }

// Takes the smallest whole-pixel rectangle that holds the frame, so no edge is cut: x 10.4 with
// width 100.2 ends at 110.6 and becomes x 10 with width 101.
QRect rounded(const AppBentoGridLayout::Frame& frame) {
    return QRectF(frame.x, frame.y, frame.width, frame.height).toAlignedRect();
}

}  // namespace

RunningAppsGrid::RunningAppsGrid(Actions actions, QWidget* parent)
    : QWidget(parent),
      actions_(std::move(actions)),
      lattice_(AppBentoLattice::fitting(kLaneCap)),
      glide_(new MotionScope(tokens::snapSpring, 1, this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // One progress value drives every card: each edge is its start plus that share of the way to
    // its target, so x from 0 to 224 stands at 112 at 0.5. A card without a start uses its target
    // at both ends and stays still.
    connect(glide_, &MotionScope::valueChanged, this, [this](double progress) {
        for (auto& [id, card] : cards_) {
            const QRect to = targets_[id];
            const QRect from = starts_.contains(id) ? starts_[id] : to;
            const auto mix = [progress](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * progress)); };
            card->setGeometry(QRect(mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
                                    mix(from.height(), to.height())));
        }
        // The shadows lie outside the cards and belong to the grid, so moving the cards calls for
        // a repaint here.
        update();
    });
}

AppTileCard* RunningAppsGrid::card(const std::string& id) const {
    auto found = cards_.find(id);
    return found == cards_.end() ? nullptr : found->second;
}

std::vector<AppTileCard*> RunningAppsGrid::cardsInOrder() const {
    std::vector<AppTileCard*> out;
    for (const auto& id : order_)
        if (auto* found = card(id)) out.push_back(found);
    return out;
}

// Answers from the target, not from the widget's geometry, so the result is the same during a
// glide; an unknown id gives an empty rectangle.
QRect RunningAppsGrid::restingFrame(const std::string& id) const {
    auto found = targets_.find(id);
    return found == targets_.end() ? QRect() : found->second;
}

bool RunningAppsGrid::isGliding() const { return glide_->isAnimating(); }

bool RunningAppsGrid::placesHeld() const {
    // A grid that is empty or hidden holds nothing, so a pass for it is laid out at once.
    if (cards_.empty() || !isVisible()) return false;
    if (actions_.holding && actions_.holding()) return true;
    // Both: the flag alone outlives a leave a window manager never sent.
    return underMouse() && rect().contains(mapFromGlobal(QCursor::pos()));
}

// Works through the existing cards only. An app that is new in this pass has no card yet and
// appears when the parked pass is laid out.
void RunningAppsGrid::keepPlaces(const Pass& pass) {
    std::map<std::string, const AppTile*> byId;
    for (const auto& tile : pass.tiles) byId.try_emplace(tile.id(), &tile);
    for (auto& [id, card] : cards_) {
        const auto found = byId.find(id);
        if (found == byId.end()) {
            // The app went: its place stays empty until the grid re-packs.
            card->hide();
            continue;
        }
        // A copy, because the size is changed below while the parked pass must keep the tile's
        // real size for the later packing.
        AppTile tile = *found->second;
        // A new size would need a new block.
        tile.size = card->tile().size;
        card->setTile(std::move(tile));
        card->setTurned(pass.turned == id);
        card->setSelected(pass.selected.contains(id));
        // An app that went and came back while the places were held gets its hidden card back.
        card->show();
    }
    update();
}

void RunningAppsGrid::releasePlaces() {
    if (!deferred_ || placesHeld()) return;
    // The pass is moved out first: show() takes references to its fields and resets deferred_,
    // which would destroy them in the middle of the call.
    Pass pass = std::move(*deferred_);
    deferred_.reset();
    show(pass.tiles, pass.turned, pass.selected, pass.lane);
}

// Tries the parked pass once the pointer goes; placesHeld() is asked again inside, so a running
// hold still keeps the cards where they are.
void RunningAppsGrid::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    releasePlaces();
}

void RunningAppsGrid::show(const std::vector<AppTile>& tiles, const std::optional<std::string>& turned,
                           const std::set<std::string>& selected, double lane) {
    // A new lane re-packs at once: the window itself changed.
    if (placesHeld() && AppBentoLattice::fitting(clampedLane(lane)).columns == lattice_.columns) {
        // Replaces a pass parked earlier, so just the newest one is laid out in the end. A lane of
        // another width with the same column count waits as well.
        deferred_ = Pass{tiles, turned, selected, lane};
        keepPlaces(*deferred_);
        return;
    }
    deferred_.reset();
    lattice_ = AppBentoLattice::fitting(clampedLane(lane));
    std::vector<std::pair<std::string, BentoSpan>> items;
    std::map<std::string, const AppTile*> byId;
    for (const auto& tile : tiles) {
        items.push_back({tile.id(), span(tile.size)});
        byId.try_emplace(tile.id(), &tile);  // the first of two equal ids stays
    }
    // The packing is compared with the last one because only a real change of places should glide;
    // new readings in the same places don't.
    const NamedBentoLayout packed = NamedBentoLayout::pack(items, lattice_.columns);
    const bool repacked = packed != layout_;
    layout_ = packed;

    // Cards are kept by their app; gone apps take their cards with them.
    bool cardsCameOrWent = false;
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (!byId.contains(it->first)) {
            cardsCameOrWent = true;
            // deleteLater() rather than delete, since this pass may have been set off from inside
            // the card's own event handling. Hiding it takes it off the screen until then.
            it->second->deleteLater();
            it->second->hide();
            starts_.erase(it->first);
            it = cards_.erase(it);
        } else {
            ++it;
        }
    }
    const std::vector<std::string> previousOrder = std::move(order_);
    // A moved-from vector has no promised content, so it is cleared before it is filled again.
    order_.clear();
    for (const auto& slot : layout_.readingOrder()) {
        const AppTile& tile = *byId.at(slot.id);
        order_.push_back(slot.id);
        AppTileCard* existing = card(slot.id);
        if (!existing) {
            existing = new AppTileCard(tile, false, turned == slot.id, selected.contains(slot.id),
                                       actions_.card ? actions_.card(slot.id) : AppTileCard::Actions{}, this);
            // The owner's created callback runs after this, so a filter it installs sees the
            // card's events before the grid's does: Qt calls the last installed filter first.
            existing->installEventFilter(this);
            if (actions_.created) actions_.created(existing);
            connect(existing, &AppTileCard::liftChanged, this, qOverload<>(&QWidget::update));
            cards_[slot.id] = existing;
            existing->show();
            cardsCameOrWent = true;
        } else {
            existing->setTile(tile);
            existing->setTurned(turned == slot.id);
            existing->setSelected(selected.contains(slot.id));
            existing->show();
        }
    }
    const auto ordered = cardsInOrder();
    // A pass with the same cards in the same places touches only the cards
    // whose reading changed: the grid is neither laid out nor painted again.
    const bool samePlaces = !repacked && !cardsCameOrWent && order_ == previousOrder;
    // Keyboard focus follows reading order.
    if (!samePlaces) {
        // Links neighbours pair by pair: A, B, C gives A to B, then B to C. Starting at 1 also
        // makes an empty grid or a single card a no-op.
        for (std::size_t i = 1; i < ordered.size(); ++i) QWidget::setTabOrder(ordered[i - 1], ordered[i]);
    }
    // A turned card, else the one under the pointer, draws over its neighbours.
    for (auto* each : ordered) {
        if (each->isHovering()) each->raise();
    }
    // A second loop, so that a turned card is raised last and ends above a hovered one.
    for (auto* each : ordered) {
        if (each->isTurned()) each->raise();
    }
    // placedWidth_ starts at -1, which no widget width equals, so the first pass is placed even
    // when nothing else changed.
    if (samePlaces && width() == placedWidth_) return;
    place(repacked);
    // The size hints depend on the number of rows, so the parent layout has to ask for them again.
    updateGeometry();
}

// Computes the resting rectangles from the current packing without packing again. The order
// matters: starts_ is filled while targets_ still holds the previous places, then targets_ is
// replaced.
void RunningAppsGrid::place(bool animate) {
    const AppBentoGridLayout grid{lattice_, layout_.rows};
    std::map<std::string, QRect> targets;
    for (const auto& slot : layout_.placed) {
        targets[slot.id] = rounded(grid.place({slot.column, slot.row, slot.span}, 0, 0, width() > 0 ? width() : lattice_.lane));
    }
    const bool reduceMotion = KitEnvironment::of(this).reduceMotion;
    starts_.clear();
    for (auto& [id, card] : cards_) {
        // A new card appears in its place; a kept one glides from where it is.
        if (targets_.contains(id)) starts_[id] = card->geometry();
    }
    targets_ = std::move(targets);
    placedWidth_ = width();
    if (animate && !reduceMotion && !starts_.empty()) {
        // Sets the progress back to 0 without motion, then springs to 1; without the reset a
        // finished glide would already stand at its end.
        glide_->changeWith(0, std::nullopt);
        glide_->change(1, false);
    } else {
        glide_->changeWith(1, std::nullopt);
        // Set directly, so the placement does not depend on the progress value having changed.
        for (auto& [id, card] : cards_) card->setGeometry(targets_[id]);
    }
    for (auto& [id, card] : cards_) {
        // Reports the resting frame, not the gliding one, so the receiver works with the final
        // places from the start of the motion.
        if (actions_.frame) actions_.frame(id, QRectF(targets_[id]));
    }
    update();
}

QSize RunningAppsGrid::sizeHint() const {
    const auto size = AppBentoGridLayout{lattice_, layout_.rows}.sizeThatFits(std::nullopt);
    return {static_cast<int>(std::ceil(size.width)), static_cast<int>(std::ceil(size.height))};
}

// Rounded up, so a fractional height never loses its last row of pixels.
int RunningAppsGrid::heightForWidth(int width) const {
    return static_cast<int>(std::ceil(AppBentoGridLayout{lattice_, layout_.rows}.sizeThatFits(width).height));
}

bool RunningAppsGrid::eventFilter(QObject* watched, QEvent* event) {
    auto* card = qobject_cast<AppTileCard*>(watched);
    if (!card) return QWidget::eventFilter(watched, event);
    // The id is read from the card at the time of the event and handed on; the grid decides
    // nothing about the tile itself.
    const std::string id = card->tile().id();
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space) &&
                key->modifiers() == Qt::NoModifier) {
                if (actions_.keyTurn) actions_.keyTurn(id);
                return true;
            }
            return false;
        }
        case QEvent::ContextMenu: {
            if (!actions_.contextMenu) return false;
            QMenu* menu = actions_.contextMenu(id);
            if (!menu) return false;
            // The caller keeps no pointer to the menu and popup() returns at once, so the menu has
            // to delete itself when it closes.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        case QEvent::Resize:
        case QEvent::Move:
            // While gliding, the progress handler already repaints once per step; a repaint for
            // each card's move as well would be needless.
            if (!glide_->isAnimating()) update();
            return false;
        default: return false;
    }
}

void RunningAppsGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new width narrows or widens the columns in place.
    place(false);
}

// Children paint after their parent, so what is drawn here lies under the cards. The card's
// present geometry is used, which keeps the shadow with it during a glide.
void RunningAppsGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Lift shadows from cached blurs, under the cards.
    for (const auto& [id, card] : cards_) {
        if (auto shadow = card->liftShadow(); shadow && card->isVisible()) {
            ShadowPainter::paint(painter, QRectF(card->geometry()), card->cornerRadius(), *shadow);
        }
    }
}

}  // namespace vantry
