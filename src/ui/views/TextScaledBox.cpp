#include "ui/views/TextScaledBox.h"

#include "ui/views/KitEnvironment.h"

#include <QEvent>
#include <QWidget>

#include <cmath>

namespace vantry {

TextScaledBox::TextScaledBox(QWidget* widget, QSize size) : QObject(widget), widget_(widget), size_(size) {
    widget->installEventFilter(this);
}

void TextScaledBox::fix(QWidget* widget, QSize size) {
    auto* known = widget->findChild<TextScaledBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!known) known = new TextScaledBox(widget, size);
    if (size.width() > 0) known->size_.setWidth(size.width());
    if (size.height() > 0) known->size_.setHeight(size.height());
    known->apply();
}

int TextScaledBox::of(const QWidget* widget, double length) {
    return static_cast<int>(std::lround(length * KitEnvironment::of(widget).textScale));
}

void TextScaledBox::apply() {
    if (size_.width() > 0) widget_->setFixedWidth(of(widget_, size_.width()));
    if (size_.height() > 0) widget_->setFixedHeight(of(widget_, size_.height()));
}

bool TextScaledBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && KitEnvironment::changedFor(event))
        apply();
    return false;
}

}  // namespace vantry
