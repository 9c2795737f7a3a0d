#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QScrollArea;
class QWidget;

namespace vantry {

// Follows the scroll area that holds `widget`, for views that make only the
// part of themselves the area shows: `changed` runs when the area scrolls,
// when its viewport is resized, and when the widget is shown or moved to
// another parent (the area is looked up again first); `contentResized`, when
// given, runs when the area's content widget is resized. Owned by `widget`.
class ScrollAreaWatch : public QObject {
public:
    ScrollAreaWatch(QWidget* widget, std::function<void()> changed, std::function<void()> contentResized = {});

    // The area above the widget now (none outside one, once an ancestor has
    // taken it out, or while the area is going).
    QScrollArea* area() const;
    // Looks the area up again.
    void update();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The area scrolled or was resized: looked up again first when the widget has left it.
    void areaChanged();

    QWidget* widget_;
    std::function<void()> changed_;
    std::function<void()> contentResized_;
    // Held as widgets: a QPointer<QScrollArea> would downcast an area that is
    // already half destroyed while its children still send events.
    QPointer<QWidget> area_;
    QPointer<QWidget> viewport_;
    QPointer<QWidget> content_;
};

}  // namespace vantry
