#include "app/views/PopoverBoardView.h"

#include "app/views/PopoverBoardCards.h"
#include "app/views/PopoverWidgetCard.h"
#include "ui/DesignTokens.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/ShadowPainter.h"

#include <QPainter>

#include <algorithm>
#include <set>

namespace vantry {

PopoverBoardView::PopoverBoardView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("popoverBoard"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QRect PopoverBoardView::frameOf(const PopoverCell& cell) {
    const int columns = vantry::columns(cell.size);
    const int rows = vantry::rows(cell.size);
    return {cell.column * (kColumnWidth + kGap), cell.row * (kRowHeight + kGap),
            columns * kColumnWidth + (columns - 1) * kGap, rows * kRowHeight + (rows - 1) * kGap};
}

QWidget* PopoverBoardView::cardFor(const std::string& id) const {
    const auto found = cards_.find(id);
    return found == cards_.end() ? nullptr : found->second.data();
}

void PopoverBoardView::setBoard(const PopoverBoardPlan& plan, const std::map<BentoWidget, BentoCard>& cards,
                                const std::map<BentoWidget, WidgetGround>& grounds, Actions actions) {
    plan_ = plan;
    std::set<std::string> kept;
    for (const PopoverCell& cell : plan.cells) {
        const std::string id = cell.id();
        kept.insert(id);
        QWidget* card = cardFor(id);
        if (const auto* reading = std::get_if<PopoverCell::Reading>(&cell.face)) {
            auto* widgetCard = qobject_cast<PopoverWidgetCard*>(card);
            if (!widgetCard) {
                widgetCard = new PopoverWidgetCard(reading->widget, this);
                connect(widgetCard, &PopoverWidgetCard::shadowChanged, this, [this] { update(); });
                card = widgetCard;
            }
            const BentoWidget widget = reading->widget;
            const auto found = cards.find(widget);
            const auto ground = grounds.find(widget);
            widgetCard->setReading(found == cards.end() ? std::nullopt : std::optional(found->second),
                                   ground == grounds.end() ? defaultGround(widget) : ground->second, cell.size,
                                   !actions.opens || actions.opens(widget)
                                       ? std::function<void()>([open = actions.open, widget] {
                                             if (open) open(widget);
                                         })
                                       : std::function<void()>());
        } else if (const auto* door = std::get_if<PopoverCell::Door>(&cell.face)) {
            auto* doorCard = qobject_cast<PopoverDoorCard*>(card);
            if (!doorCard) card = doorCard = new PopoverDoorCard(door->count, {}, this);
            doorCard->setCount(door->count, actions.openDoor);
        } else if (const auto* less = std::get_if<PopoverCell::ShowLess>(&cell.face)) {
            auto* lessCard = qobject_cast<PopoverShowLessCard*>(card);
            if (!lessCard) card = lessCard = new PopoverShowLessCard(less->count, {}, this);
            lessCard->setCount(less->count, actions.showLess);
        } else if (!card) {
            card = new PopoverAllClearCard(this);
        }
        cards_[id] = card;
        card->setGeometry(frameOf(cell));
        card->show();
        // Later cells draw above earlier ones.
        card->raise();
    }
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (kept.contains(it->first)) {
            ++it;
            continue;
        }
        if (QWidget* gone = it->second.data()) {
            gone->hide();
            gone->deleteLater();
        }
        it = cards_.erase(it);
    }
    setFixedSize(kWidth, heightFor(plan_.rows));
    updateGeometry();
    update();
}

void PopoverBoardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ViewEnvironment environment = KitEnvironment::of(this);
    for (const auto& [id, card] : cards_) {
        auto* widgetCard = qobject_cast<PopoverWidgetCard*>(card.data());
        if (!widgetCard || widgetCard->shadowAmount() <= 0) continue;
        Shadow shadow = Shadow::of(tokens::cardShadow, environment);
        shadow.color.setAlphaF(shadow.color.alphaF() * std::min(1.0, widgetCard->shadowAmount()));
        ShadowPainter::paint(painter, QRectF(widgetCard->geometry()), PopoverWidgetCard::kRadius, shadow);
    }
}

}  // namespace vantry
