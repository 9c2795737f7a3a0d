#include "running/services/StripSelectionState.h"

#include "ui/MarqueeSelection.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace vantry {

namespace {

MarqueeSelection::Rect plain(const QRectF& rect) { return {rect.x(), rect.y(), rect.width(), rect.height()}; }

}  // namespace

QRectF StripMarquee::rect() const {
    const auto band = MarqueeSelection::rectangle({{origin.x(), origin.y()}, {current.x(), current.y()}, {}, false});
    return {band.x, band.y, band.width, band.height};
}

StripSelectionState::StripSelectionState(QObject* parent) : QObject(parent) {}

void StripSelectionState::setSelection(StripSelection selection) {
    if (selection == selection_) return;
    selection_ = std::move(selection);
    emit selectionChanged();
}

void StripSelectionState::setMarquee(std::optional<StripMarquee> marquee) {
    if (marquee == marquee_) return;
    marquee_ = marquee;
    emit marqueeChanged();
}

void StripSelectionState::setFrames(std::map<std::string, QRectF> frames) {
    if (frames == frames_) return;
    frames_ = std::move(frames);
    emit framesChanged();
}

void StripSelectionState::setFrame(const std::string& id, const QRectF& frame) {
    auto found = frames_.find(id);
    if (found != frames_.end() && found->second == frame) return;
    frames_[id] = frame;
    emit framesChanged();
}

void StripSelectionState::setOrder(std::vector<std::string> order) {
    if (order == order_) return;
    order_ = std::move(order);
    emit orderChanged();
}

void StripSelectionState::setPinned(std::vector<std::string> pinned) {
    if (pinned == pinned_) return;
    pinned_ = std::move(pinned);
    emit pinnedChanged();
}

void StripSelectionState::clear() {
    if (!selection_.ids.empty()) setSelection({});
    releasePinIfIdle();
}

void StripSelectionState::releasePinIfIdle() {
    if (selection_.ids.empty() && !marquee_ && !pointerOnBoard_ && !pinned_.empty()) setPinned({});
}

void StripSelectionState::tilePressed(const std::vector<std::string>& displayOrder) {
    pointerOnBoard_ = true;
    if (pinned_.empty()) setPinned(displayOrder);
}

void StripSelectionState::setPointerOnBoard(bool on) {
    pointerOnBoard_ = on;
    releasePinIfIdle();
}

void StripSelectionState::toggle(const std::string& id, const std::vector<std::string>& displayOrder) {
    if (pinned_.empty()) setPinned(displayOrder);
    StripSelection next = selection_;
    if (!next.ids.erase(id)) next.ids.insert(id);
    setSelection(std::move(next));
    releasePinIfIdle();
}

std::vector<AppTile> StripSelectionState::ordered(std::vector<AppTile> tiles) const {
    if (pinned_.empty()) return tiles;
    std::unordered_map<std::string, std::int64_t> rank;
    for (std::size_t i = 0; i < pinned_.size(); ++i) rank.try_emplace(pinned_[i], static_cast<std::int64_t>(i));
    auto rankOf = [&](const AppTile& tile) {
        auto found = rank.find(tile.app.bundlePath);
        return found == rank.end() ? std::numeric_limits<std::int64_t>::max() : found->second;
    };
    std::stable_sort(tiles.begin(), tiles.end(),
                     [&](const AppTile& a, const AppTile& b) { return rankOf(a) < rankOf(b); });
    return tiles;
}

void StripSelectionState::updateMarquee(const QPointF& origin, const QPointF& current) {
    setMarquee(StripMarquee{origin, current});
    const QRectF band = marquee_->rect();
    StripSelection hit;
    for (const auto& id : order_) {
        auto frame = frames_.find(id);
        if (frame != frames_.end() && MarqueeSelection::intersects(plain(frame->second), plain(band))) hit.ids.insert(id);
    }
    setSelection(std::move(hit));
}

void StripSelectionState::dragChanged(const QPointF& start, const QPointF& location,
                                      const std::function<std::vector<std::string>()>& displayOrder) {
    if (pinned_.empty()) setPinned(displayOrder());
    updateMarquee(start, location);
}

void StripSelectionState::dragEnded() {
    setMarquee(std::nullopt);
    releasePinIfIdle();
}

void StripSelectionState::retainShown(const std::vector<std::string>& shown) {
    StripSelection kept;
    for (const auto& id : selection_.ids)
        if (std::find(shown.begin(), shown.end(), id) != shown.end()) kept.ids.insert(id);
    setSelection(std::move(kept));
}

}  // namespace vantry
