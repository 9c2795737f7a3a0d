#pragma once

#include "overview/views/WidgetPart.h"
#include "overview/views/WidgetTextLayout.h"

#include <string>

namespace vantry {

// The line at the head of a card: a symbol (or the brand mark) in the
// card's accent beside a short text in the lead font, the text at full ink
// while the pointer is over the card and at 0.7 otherwise. The text wraps
// as far as it needs. Not faded while the board is arranged.
class WidgetStateLine : public WidgetPart {
    Q_OBJECT
public:
    WidgetStateLine(std::string symbol, const QString& text, bool mark, QWidget* parent = nullptr);

    static constexpr double kSymbol = 18;
    static constexpr double kSpacing = 9;

    const std::string& symbol() const { return symbol_; }
    const QString& text() const { return text_.text(); }
    bool mark() const { return mark_; }
    // The text's opacity in the card's state now.
    double textOpacity() const;

    QSizeF sizeFor(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    WidgetTextLayout text_;
    bool mark_;
};

}  // namespace vantry
