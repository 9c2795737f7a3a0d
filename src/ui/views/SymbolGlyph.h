#pragma once

#include "ui/Color.h"

#include <QWidget>

#include <string>

namespace vantry {

// A symbol drawn as a glyph beside text: `glyphSize` pixels square (at the
// default text size; it follows the user's text size), in the colour, centred
// in a box that may be wider (`setBoxWidth`) so the texts after glyphs of
// different widths line up. Decoration: not read by assistive technology.
class SymbolGlyph : public QWidget {
    Q_OBJECT
public:
    SymbolGlyph(std::string symbol, double glyphSize, const Color& color, QWidget* parent = nullptr);

    void setSymbol(std::string symbol);
    void setColor(const Color& color);
    void setBoxWidth(int width);

    const std::string& symbol() const { return symbol_; }
    const Color& color() const { return color_; }
    // The glyph's side in this environment.
    double glyphSide() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    double glyphSize_;
    Color color_;
    int boxWidth_ = 0;
};

}  // namespace vantry
