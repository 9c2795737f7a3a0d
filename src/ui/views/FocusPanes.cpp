#include "ui/views/FocusPanes.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace vantry::FocusPanes {

namespace {

constexpr const char* kPaneProperty = "vantry.focusPane";

// What a pane keeps: the control that had the focus in it last.
class PaneMemory final : public QObject {
public:
    explicit PaneMemory(QWidget* pane) : QObject(pane) { setObjectName(QStringLiteral("vantry.paneMemory")); }
    QPointer<QWidget> last;
};

PaneMemory* memoryOf(QWidget* pane) {
    return pane->findChild<PaneMemory*>(QStringLiteral("vantry.paneMemory"), Qt::FindDirectChildrenOnly);
}

bool stopsHere(const QWidget* widget, const QWidget* window) {
    return (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(window) &&
           !widget->focusProxy() && widget->width() > 0 && widget->height() > 0;
}

// Whether any of the pane is on screen: a pane dragged shut (a splitter
// moves it out of its own box) has nowhere to stop.
bool shows(const QWidget* pane) {
    QRect seen(pane->mapTo(pane->window(), QPoint(0, 0)), pane->size());
    for (const QWidget* up = pane->parentWidget(); up && !seen.isEmpty(); up = up->parentWidget())
        seen &= QRect(up->mapTo(pane->window(), QPoint(0, 0)), up->size());
    return !seen.isEmpty();
}

// The focus moved by the keyboard (which brings it into view).
void focusOn(QWidget* target, Qt::FocusReason reason) { target->setFocus(reason); }

int paneIndex(const std::vector<QWidget*>& panes, const QWidget* widget) {
    for (std::size_t at = 0; at < panes.size(); ++at)
        if (widget && (panes[at] == widget || panes[at]->isAncestorOf(widget))) return static_cast<int>(at);
    return -1;
}

// What lies over `point` of `target` (in its coordinates) that is none of
// it: a bar floating over its list. Null when the point shows the target.
QWidget* coverOver(QWidget* target, QPoint point) {
    QWidget* window = target->window();
    QWidget* hit = window->childAt(target->mapTo(window, point));
    if (!hit || hit == target || target->isAncestorOf(hit) || hit->isAncestorOf(target)) return nullptr;
    return hit;
}

}  // namespace

void reveal(QWidget* target) {
    for (QWidget* up = target->parentWidget(); up; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(target)) continue;
        area->ensureWidgetVisible(target);
        // Then clear of what floats over the area's edge.
        QScrollBar* bar = area->verticalScrollBar();
        const int margin = 12;
        // Both placed in the window (the cover is no ancestor of the target's).
        QWidget* window = target->window();
        const int top = target->mapTo(window, QPoint(0, 0)).y();
        if (QWidget* below = coverOver(target, QPoint(target->width() / 2, target->height() - 1))) {
            const int coverTop = below->mapTo(window, QPoint(0, 0)).y() - top;
            bar->setValue(bar->value() + std::max(0, target->height() - coverTop + margin));
        } else if (QWidget* above = coverOver(target, QPoint(target->width() / 2, 0))) {
            const int coverBottom = above->mapTo(window, QPoint(0, above->height())).y() - top;
            bar->setValue(bar->value() - std::max(0, coverBottom + margin));
        }
    }
}

void mark(QWidget* pane) {
    pane->setProperty(kPaneProperty, true);
    if (!memoryOf(pane)) new PaneMemory(pane);
}

QWidget* paneOf(const QWidget* widget) {
    for (const QWidget* at = widget; at; at = at->parentWidget())
        if (at->property(kPaneProperty).toBool()) return const_cast<QWidget*>(at);
    return nullptr;
}

std::vector<QWidget*> stops(const QWidget* pane) {
    std::vector<QWidget*> found;
    const QWidget* window = pane->window();
    if (!pane->isVisible() || !shows(pane)) return found;
    for (QWidget* at = window->nextInFocusChain(); at && at != window; at = at->nextInFocusChain())
        if (pane->isAncestorOf(at) && stopsHere(at, window)) found.push_back(at);
    return found;
}

void remember(QWidget* widget) {
    if (QWidget* pane = paneOf(widget))
        if (PaneMemory* memory = memoryOf(pane)) memory->last = widget;
}

bool cycle(const std::vector<QWidget*>& panes, bool forward) {
    if (panes.empty()) return false;
    const int count = static_cast<int>(panes.size());
    const int from = paneIndex(panes, QApplication::focusWidget());
    for (int step = 1; step <= count; ++step) {
        const int at = from < 0 ? (forward ? step - 1 : count - step) : ((from + (forward ? step : -step)) % count + count) % count;
        QWidget* pane = panes[static_cast<std::size_t>(at)];
        const std::vector<QWidget*> here = stops(pane);
        if (here.empty()) continue;
        const PaneMemory* memory = memoryOf(pane);
        QWidget* last = memory ? memory->last.data() : nullptr;
        const bool lastStops = last && std::find(here.begin(), here.end(), last) != here.end();
        focusOn(lastStops ? last : here.front(), Qt::ShortcutFocusReason);
        return true;
    }
    return false;
}

bool tab(const std::vector<QWidget*>& panes, bool forward) {
    QWidget* focus = QApplication::focusWidget();
    if (paneIndex(panes, focus) < 0) return false;
    std::vector<QWidget*> order;
    for (QWidget* pane : panes) {
        const std::vector<QWidget*> here = stops(pane);
        order.insert(order.end(), here.begin(), here.end());
    }
    if (order.empty()) return false;
    const auto found = std::find(order.begin(), order.end(), focus);
    const int count = static_cast<int>(order.size());
    int next = 0;
    if (found != order.end()) {
        const int at = static_cast<int>(found - order.begin());
        next = ((at + (forward ? 1 : -1)) % count + count) % count;
    } else {
        // A control that takes no Tab stop of its own (a row the arrows
        // reached): on from where its pane's stops begin or end.
        const int pane = paneIndex(panes, focus);
        const std::vector<QWidget*> here = stops(panes[static_cast<std::size_t>(pane)]);
        int before = 0;
        for (int each = 0; each < pane; ++each) before += static_cast<int>(stops(panes[static_cast<std::size_t>(each)]).size());
        next = forward ? (before + static_cast<int>(here.size())) % count : ((before - 1) % count + count) % count;
    }
    focusOn(order[static_cast<std::size_t>(next)], forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

}  // namespace vantry::FocusPanes
