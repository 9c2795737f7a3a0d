#pragma once

#include "overview/views/WidgetPart.h"

#include <string>

namespace vantry {

// A 48 disc in the tile colour of the card's tone with a white symbol of 24
// in its middle. Decoration; faded while the board is arranged.
class WidgetGlyphTile : public WidgetPart {
    Q_OBJECT
public:
    explicit WidgetGlyphTile(std::string symbol, QWidget* parent = nullptr);

    static constexpr double kEdge = 48;
    static constexpr double kSymbol = 24;

    const std::string& symbol() const { return symbol_; }
    QSizeF sizeFor(qreal) const override { return {kEdge, kEdge}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
};

}  // namespace vantry
