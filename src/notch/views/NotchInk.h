#pragma once

#include "model/WidgetGround.h"
#include "ui/Color.h"

#include <QString>

class QLabel;
class QWidget;

namespace vantry {

// The panel's inks by ground: the hairline, the unticked box and the quiet
// texts ("widget-ink-body" on ink, "widget-ink" on paper), and the plain
// text labels it sets in them.
namespace NotchInk {

Color hairline(WidgetGround ground);
Color unticked(WidgetGround ground);
Color quiet(WidgetGround ground);
Color body(WidgetGround ground);
// One line of plain text in the body font (13), in `color`.
QLabel* label(const QString& text, const Color& color, QWidget* parent);

}  // namespace NotchInk

}  // namespace vantry
