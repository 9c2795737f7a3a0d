#pragma once

#include <QIcon>

#include <string>
#include <string_view>

class QAbstractButton;
class QWidget;

namespace vantry {

// A menu item's or tool button's icon: the symbol in the ink of the
// widget's palette.
QIcon menuIcon(const QWidget* widget, std::string_view symbol);

// Gives the button the symbol as its icon, drawn again in its ink whenever
// its palette or environment changes (a light toolbar turned dark).
void followInk(QAbstractButton* button, std::string symbol);

}  // namespace vantry
