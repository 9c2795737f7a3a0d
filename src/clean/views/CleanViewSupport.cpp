#include "clean/views/CleanViewSupport.h"

#include "ui/views/KitEnvironment.h"

#include <QWidget>

namespace vantry {

std::optional<AnimationSpec> actionMotion(const QWidget* widget, AnimationSpec animation) {
    const bool reduce = (widget && KitEnvironment::of(widget).reduceMotion) || KitEnvironment::systemReduceMotion();
    if (reduce) return std::nullopt;
    return animation;
}

CleanAccessibleGroup::CleanAccessibleGroup(QAccessible::Role role, QWidget* parent) : QWidget(parent), role_(role) {
    AccessibleControl::installFactory();
}

}  // namespace vantry
