#pragma once

#include "ui/DesignTokens.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QColor>
#include <QWidget>

// The board's colours, corner and motion as the kit environment of a widget
// answers them: everything on the board draws through these.
namespace vantry::bento {

inline constexpr double kCorner = 30;

inline QColor named(const QWidget* widget, ColorName name, double alpha = 1) {
    return toQColor(KitEnvironment::of(widget).color(ColorToken(name, alpha)));
}

inline QColor token(const QWidget* widget, ColorToken token) { return toQColor(KitEnvironment::of(widget).color(token)); }

inline bool reduceMotion(const QWidget* widget) { return KitEnvironment::of(widget).reduceMotion; }

}  // namespace vantry::bento
