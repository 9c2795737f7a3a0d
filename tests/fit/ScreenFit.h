#pragma once

#include "ui/Palette.h"

#include <QStringList>

#include <memory>

class QWidget;

namespace vantry {
struct Screen;
}

namespace vantry::fit {

// A screen of the catalogue built in `scheme` and shown `width` wide (a page
// of a fixed width keeps it) and as tall as it wants at that width (a window
// scrolls a page taller than itself), laid out.
std::unique_ptr<QWidget> shownScreen(const Screen& screen, ColorScheme scheme, int width);
// The catalogue's screen of that name so shown, light and 1240 wide; null
// when there is none.
std::unique_ptr<QWidget> screenNamed(const QString& name);

// The misfits of every registered screen shown so, each after its screen's
// name ("apps-grid: …"), at the desktop's text size `textScale`.
QStringList misfitsOfEveryScreen(ColorScheme scheme, int width, double textScale);

// What does not fit on a shown, painted screen: every cut nobody declared
// and every paragraph taller than its box that the text helper recorded
// while `root` was painted, each wrapped label shorter than its lines, and
// each text that a sibling stacked above it covers. One sentence per fault.
QStringList misfitsOf(QWidget* root);

// The text a widget shows, when it is a text (kit text, label, button).
QString textOf(const QWidget* widget);
// Every text `root` shows.
QStringList textsOf(QWidget* root);

}  // namespace vantry::fit
