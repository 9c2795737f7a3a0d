#pragma once

#include "ui/Palette.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace vantry {

// The screens `scripts/screens` renders: the kit gallery and the app's pages,
// each built with made-up data. To add a page, add one entry to the list in
// ScreenCatalog.cpp: a file name and a function that builds the page (it is
// shown in a window of `size`, or of the page's own size hint when empty).
struct Screen {
    QString name;
    std::function<QWidget*()> make;
    QSize size;
};

class ScreenCatalog {
public:
    static const std::vector<Screen>& screens();

    // Builds the screen in the scheme: the environment and the Qt palette
    // of its window follow the scheme.
    static QWidget* build(const Screen& screen, ColorScheme scheme);

    // Renders every screen in light and dark to "<folder>/<name>-light.png"
    // and "-dark.png" (only those whose names start with one of `prefixes`,
    // or are one of them spelled "name$", when any are given); answers the
    // files written.
    static QStringList renderAll(const QString& folder, const QStringList& prefixes = {});
};

}  // namespace vantry
