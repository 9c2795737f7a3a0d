#include "overview/views/BentoWidgetView.h"

#include "overview/views/AlmanacBody.h"
#include "overview/views/DialBody.h"
#include "overview/views/LedgerBody.h"
#include "overview/views/ListBody.h"
#include "overview/views/PortraitBody.h"
#include "overview/views/ProposalBody.h"
#include "overview/views/RankingBody.h"
#include "overview/views/ReceiptBody.h"
#include "overview/views/RosterBody.h"
#include "overview/views/SentenceBody.h"
#include "overview/views/SplitBody.h"
#include "overview/views/StatBlockBody.h"
#include "overview/views/TraceBody.h"
#include "overview/views/WidgetBones.h"
#include "overview/views/WidgetCard.h"
#include "overview/views/WidgetUnavailable.h"

#include <QPointer>

namespace vantry {

namespace {

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Which kind of body a card in a state shows.
enum class BodyKind { unavailable, bones, content };

BodyKind bodyKind(const BentoCard& card, WidgetState state) {
    if (state == WidgetState::unavailable) return BodyKind::unavailable;
    if (state == WidgetState::loading || !card.content) return BodyKind::bones;
    return BodyKind::content;
}

// Hands a new reading to the body shown when that body takes it in place.
template <class Body, class Content>
bool refillBody(QWidget* body, const Content& content) {
    auto* typed = qobject_cast<Body*>(body);
    return typed && typed->refill(content);
}

// The live cards' bodies take their next reading into the pieces they show:
// a new body at every tick costs more than the rest of the board's refresh.
bool refilled(QWidget* body, const WidgetContent& content) {
    return std::visit(Overloaded{
                          [body](const TraceContent& c) { return refillBody<TraceBody>(body, c); },
                          [body](const LedgerContent& c) { return refillBody<LedgerBody>(body, c); },
                          [body](const StatBlockContent& c) { return refillBody<StatBlockBody>(body, c); },
                          [](const auto&) { return false; },
                      },
                      content.payload());
}

}  // namespace

BentoWidgetView::BentoWidgetView(Front front, std::function<void()> action, std::function<void(FanMode)> setFanMode,
                                 QWidget* parent)
    : QWidget(parent), front_(std::move(front)), action_(std::move(action)), setFanMode_(std::move(setFanMode)) {
    setAttribute(Qt::WA_Hover);
    frame_ = new WidgetCard(front_.card.widget, {}, nullptr, this);
    rebuild();
}

WidgetState BentoWidgetView::stateFor(const WidgetReading& reading, bool isArranging, bool pointerIsOver) {
    return widgetState(reading, isArranging, pointerIsOver ? WidgetState::hover : WidgetState::resting)
        .value_or(WidgetState::resting);
}

WidgetState BentoWidgetView::state() const {
    return stateFor(front_.card.reading, front_.isArranging, pointerIsOver_);
}

std::optional<std::string> BentoWidgetView::contentName(const BentoCard& card) {
    if (!card.content) return std::nullopt;
    return std::visit(Overloaded{
                          [](const SplitContent&) -> std::optional<std::string> { return std::nullopt; },
                          [](const PortraitContent&) -> std::optional<std::string> { return std::nullopt; },
                          [](const RosterContent& c) -> std::optional<std::string> { return c.label; },
                          [](const LedgerContent& c) -> std::optional<std::string> { return c.title; },
                          [](const StatBlockContent& c) -> std::optional<std::string> { return c.title; },
                          [](const auto& c) -> std::optional<std::string> { return c.subject.label; },
                      },
                      card.content->payload());
}

QString BentoWidgetView::accessibleLabel(const BentoCard& card) {
    const QString title = QString::fromUtf8(vantry::title(card.widget));
    const auto name = contentName(card);
    if (name && !name->empty() && QString::fromStdString(*name).compare(title, Qt::CaseInsensitive) == 0) return {};
    return title;
}

QWidget* BentoWidgetView::body(const BentoCard& card, WidgetState state, std::function<void()> action,
                               std::function<void(FanMode)> setFanMode, std::optional<std::string> hovered,
                               std::function<void(const std::optional<std::string>&)> setHovered) {
    switch (bodyKind(card, state)) {
        case BodyKind::unavailable: return new WidgetUnavailable(card.widget);
        case BodyKind::bones: return new WidgetBones(archetype(card.widget));
        case BodyKind::content: break;
    }
    return std::visit(
        Overloaded{
            [](const SplitContent& c) -> QWidget* { return new SplitBody(c); },
            [&](const SentenceContent& c) -> QWidget* { return new SentenceBody(c, action); },
            [](const ListContent& c) -> QWidget* { return new ListBody(c); },
            [&](const LedgerContent& c) -> QWidget* { return new LedgerBody(c, hovered, setHovered); },
            [](const RosterContent& c) -> QWidget* { return new RosterBody(c); },
            [](const RankingContent& c) -> QWidget* { return new RankingBody(c); },
            [](const DialContent& c) -> QWidget* { return new DialBody(c); },
            [&](const StatBlockContent& c) -> QWidget* { return new StatBlockBody(c, setFanMode); },
            [](const TraceContent& c) -> QWidget* { return new TraceBody(c); },
            [&](const AlmanacContent& c) -> QWidget* { return new AlmanacBody(c, action); },
            [&](const ProposalContent& c) -> QWidget* { return new ProposalBody(c, action); },
            [](const PortraitContent& c) -> QWidget* { return new PortraitBody(c); },
            [](const ReceiptContent& c) -> QWidget* { return new ReceiptBody(c); },
        },
        card.content->payload());
}

void BentoWidgetView::setFront(Front front) {
    if (front_ == front) return;
    front_ = std::move(front);
    rebuild();
}

void BentoWidgetView::rebuild() {
    rebuilding_.run([this] { rebuildNow(); });
}

void BentoWidgetView::rebuildNow() {
    const WidgetState now = state();
    const bool sameBody = builtFor_ && *builtFor_ == front_.card && builtState_ &&
                          bodyKind(front_.card, *builtState_) == bodyKind(front_.card, now);
    const bool inPlace = !sameBody && builtFor_ && builtState_ && builtFor_->widget == front_.card.widget &&
                         bodyKind(*builtFor_, *builtState_) == BodyKind::content &&
                         bodyKind(front_.card, now) == BodyKind::content &&
                         refilled(frame_->content(), *front_.card.content);
    if (!sameBody && !inPlace) {
        frame_->setWidget(front_.card.widget);
        QPointer<BentoWidgetView> self(this);
        frame_->setContent(body(front_.card, now, action_, setFanMode_, hoveredPart_,
                                [self](const std::optional<std::string>& part) {
                                    if (self) self->hoveredPart_ = part;
                                }));
    }
    if (!sameBody) builtFor_ = front_.card;
    builtState_ = now;
    restyle();
    setAccessibleName(accessibleLabel(front_.card));
}

void BentoWidgetView::restyle() {
    frame_->setLook({front_.ground, front_.card.tone(), state(), front_.span});
}

void BentoWidgetView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    if (pointerIsOver_) return;
    pointerIsOver_ = true;
    rebuild();
}

void BentoWidgetView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    if (!pointerIsOver_) return;
    pointerIsOver_ = false;
    rebuild();
}

void BentoWidgetView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    frame_->setGeometry(rect());
}

}  // namespace vantry
