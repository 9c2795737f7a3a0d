#include "ui/views/GroundImage.h"

#include <QWidget>

namespace vantry {

QImage groundImage(QWidget* content, std::vector<QWidget*>* drawn) {
    QWidget* window = content->window();
    std::vector<QWidget*> path;  // from the content's parent up to the window
    for (QWidget* widget = content->parentWidget(); widget; widget = widget->parentWidget()) {
        path.push_back(widget);
        if (widget->isWindow()) break;
    }
    const QRect inWindow(content->mapTo(window, QPoint(0, 0)), content->size());
    const qreal ratio = content->devicePixelRatioF();
    QImage ground((QSizeF(content->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    ground.setDevicePixelRatio(ratio);
    ground.fill(Qt::transparent);
    // Each part of `widget` under the content, at its place in the image.
    const auto draw = [&](QWidget* widget, QWidget::RenderFlags flags) {
        const QRect part = inWindow.translated(-widget->mapTo(window, QPoint(0, 0))) & widget->rect();
        if (part.isEmpty()) return;
        widget->render(&ground, part.topLeft() + widget->mapTo(window, QPoint(0, 0)) - inWindow.topLeft(),
                       QRegion(part), flags);
        if (drawn) drawn->push_back(widget);
    };
    for (auto at = path.rbegin(); at != path.rend(); ++at) {
        QWidget* widget = *at;
        // A window's own background lies under everything unless it is see-through.
        const bool background = widget->isWindow() && !widget->testAttribute(Qt::WA_TranslucentBackground);
        draw(widget, background ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        const QObject* towards = at + 1 != path.rend() ? static_cast<QObject*>(*(at + 1)) : content;
        for (QObject* child : widget->children()) {
            if (child == towards) break;  // children() runs from the bottom of the stack up
            auto* sibling = qobject_cast<QWidget*>(child);
            if (sibling && sibling->isVisible() && !sibling->isWindow())
                draw(sibling, QWidget::DrawChildren);
        }
    }
    return ground;
}

}  // namespace vantry
