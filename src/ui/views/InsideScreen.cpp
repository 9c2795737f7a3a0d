/*
 * Fits a rectangle into the usable part of a screen, and applies that to a window with its frame
 * included.
 */
#include "ui/views/InsideScreen.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace vantry {

QRect insideScreen(const QRect& wanted, const QRect& available) {
    if (!available.isValid()) return wanted;
    const int width = std::min(wanted.width(), available.width());
    const int height = std::min(wanted.height(), available.height());
    // The reduced width keeps the upper bound from falling below the lower, which std::clamp
    // requires. On an area from 0 to 1920, a rectangle 300 wide at 1800 moves to 1620.
    // QRect::right() is not used because it is one less than left() + width().
    const int x = std::clamp(wanted.x(), available.left(), available.left() + available.width() - width);
    const int y = std::clamp(wanted.y(), available.top(), available.top() + available.height() - height);
    return {x, y, width, height};
}

void keepInsideScreen(QWidget* window) {
    if (!window || !window->isWindow()) return;
    QScreen* screen = window->screen();
    if (const QWidget* parent = window->parentWidget(); parent && !window->isVisible()) screen = parent->screen();
    if (!screen) return;
    // The frame the window manager adds stays inside too.
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    const QRect placed = insideScreen(frame, screen->availableGeometry());
    const QRect content = placed.marginsRemoved(margins);
    // The minimum size wins over the fit, so a window with a large minimum may still reach past
    // the area.
    if (content.size() != inner.size()) window->resize(content.size().expandedTo(window->minimumSize()));
    // move() positions a window by its frame, hence the corner of placed and not of content.
    if (content.topLeft() != inner.topLeft()) window->move(placed.topLeft());
}

}  // namespace vantry
