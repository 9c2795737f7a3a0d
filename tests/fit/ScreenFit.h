#pragma once

#include <QStringList>

class QWidget;

namespace vantry::fit {

// What does not fit on a shown, painted screen: every cut nobody declared
// and every paragraph taller than its box that the text helper recorded
// while `root` was painted, each wrapped label shorter than its lines, and
// each text that a sibling stacked above it covers. One sentence per fault.
QStringList misfitsOf(QWidget* root);

// The text a widget shows, when it is a text (kit text, label, button).
QString textOf(const QWidget* widget);

}  // namespace vantry::fit
