#pragma once

#include <QRectF>

class QWidget;

namespace vantry::CloseCircleLook {

// Paints a round close control over the whole widget: a "surface-fill"
// circle at 0.7 with an "xmark" in "ink-muted" drawn into `glyph`.
void paint(QWidget* widget, const QRectF& glyph);

}  // namespace vantry::CloseCircleLook
