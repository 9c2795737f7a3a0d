#pragma once

#include <QFontMetricsF>
#include <QString>

namespace vantry {

// The text with its middle replaced by "…" so that it fits `width`, keeping
// as many whole characters as fit, the head getting the odd one: "kallsyms"
// in 44 pixels of 13-pixel text reads "kal…ms". A text that fits is
// returned as it is; with no room for more, "…" alone.
QString elidedInTheMiddle(const QString& text, const QFontMetricsF& metrics, qreal width);

}  // namespace vantry
