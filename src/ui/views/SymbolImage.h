#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>

#include <string_view>

class QPainter;

namespace vantry {

// Symbols by the names the pages use ("checkmark.circle.fill"), drawn in one
// colour like a glyph. A name is looked up through the symbol table: its
// freedesktop icon names in the desktop's icon theme (breeze as the
// fallback), else our own SVG of that name. A name the table does not hold
// is logged once and drawn as our fallback glyph, never as nothing. Theme
// icons drawn in full colour are passed over for a one-colour one.
// Main thread only.
class SymbolImage {
public:
    // theme: a one-colour icon of the icon theme; own: our SVG; colourTheme:
    // only a full-colour theme picture exists (shown untinted); fallback: the
    // fallback glyph.
    enum class Source { theme, own, colourTheme, fallback };

    // The symbol in `tint`, `pixelSize` square (logical pixels).
    static QPixmap pixmap(std::string_view symbol, int pixelSize, const QColor& tint, qreal devicePixelRatio = 1);

    // Draws the symbol centred in `box`, as large as its shorter side.
    static void paint(QPainter& painter, const QRectF& box, std::string_view symbol, const QColor& tint);

    // Draws a picture of the icon theme (a file's, a folder's or an app's
    // icon) centred in `box`, as large as its shorter side: a one-colour
    // drawing (nearly every drawn pixel one colour) takes `ink`, as the
    // symbols do, so it reads on either scheme's ground; any other picture,
    // greys included, is drawn as it is.
    static void paintIcon(QPainter& painter, const QRectF& box, const QIcon& icon, const QColor& ink);

    // Where the symbol's drawing comes from.
    static Source source(std::string_view symbol);

    // Sets breeze as the fallback icon theme and adds the icon folders of
    // the data folders ($XDG_DATA_HOME, $XDG_DATA_DIRS, /usr/share) to the
    // search path, so lookups answer the same everywhere. Done again only
    // when the data folders change; every lookup calls it.
    static void installIconTheme();
};

}  // namespace vantry
