#pragma once

#include <functional>

class QObject;
class QWidget;

namespace vantry {

// Word that a bar at a page's bottom edge showed, hid, moved or resized,
// from the bar to what makes room above it (the toasts over it), so the bar
// needs to know none of them. Main thread.
namespace BarPlacement {

// `listener` hears of every bar that changes until `owner` stops listening.
void listen(const QObject* owner, std::function<void(QWidget* bar)> listener);
void stopListening(const QObject* owner);

// A bar changed: every listener hears of it, in the order they began.
void changed(QWidget* bar);

}  // namespace BarPlacement

}  // namespace vantry
