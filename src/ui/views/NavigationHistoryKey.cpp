/*
 * Stores an optional history as a dynamic property on a container and finds it again by walking up
 * the parents from a widget.
 */
#include "ui/views/NavigationHistoryKey.h"

#include "ui/views/KitEnvironment.h"

#include <QVariant>
#include <QWidget>

namespace {

// What a container wrote, absent included (it hides an outer history).
struct WrittenHistory {
    // The outer optional layer is the property itself: unset means nothing was written, set but
    // empty means the history is absent on purpose.
    std::optional<vantry::NavigationHistory> history;
};

constexpr const char* kProperty = "vantry.navigationHistory";

}  // namespace

Q_DECLARE_METATYPE(WrittenHistory)

namespace vantry {

void NavigationHistoryKey::write(QWidget* container, std::optional<NavigationHistory> history) {
    const QVariant stored = container->property(kProperty);
    // A first write counts as a change even when it writes an absent history, because it now hides
    // an outer one.
    const bool changed = !stored.isValid() || stored.value<WrittenHistory>().history != history;
    // Stored even when equal, so new actions replace the old. It precedes the broadcast so that
    // listeners read the new value.
    container->setProperty(kProperty, QVariant::fromValue(WrittenHistory{std::move(history)}));
    if (changed) KitEnvironment::broadcast(container);
}

std::optional<NavigationHistory> NavigationHistoryKey::read(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant stored = w->property(kProperty);
        // Stops at the nearest written entry even if it holds no history.
        if (stored.isValid()) return stored.value<WrittenHistory>().history;
    }
    return std::nullopt;
}

}  // namespace vantry
