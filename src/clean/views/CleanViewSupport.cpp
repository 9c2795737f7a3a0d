/*
 * Sets up a labelled group widget, installing the accessibility factory as it is built.
 */
#include "clean/views/CleanViewSupport.h"

#include <QWidget>

namespace vantry {

CleanAccessibleGroup::CleanAccessibleGroup(QAccessible::Role role, QWidget* parent) : QWidget(parent), role_(role) {
    AccessibleControl::installFactory();
}

}  // namespace vantry
