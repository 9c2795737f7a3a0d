#pragma once

#include <QStringList>

class QWidget;

namespace vantry::words {

// Every text a user can read under `root`, shown or not yet shown: window
// titles, tool tips, labels, button and field texts, menu and action texts
// (submenus included), item views' cells, the kit's texts, and every
// accessible name, description, value and help of the widgets and of the
// elements their accessible interfaces add. Empty texts are left out, and so
// is a file's own text a preview shows (property "showsFileContents").
QStringList readableTexts(QWidget* root);

}  // namespace vantry::words
