#pragma once

#include "ui/Color.h"

#include <QString>
#include <QWidget>

#include <string>

namespace vantry {

// A `size` square with continuous corners of radius 12 (at every size, so a
// small tile reads as a circle) filled with `bg`, the symbol centred on it at
// 0.5 × size in `tint`.
class IconTile : public QWidget {
    Q_OBJECT
public:
    IconTile(std::string symbol, const Color& tint, const Color& bg, qreal size, QWidget* parent = nullptr);

    void setSymbol(std::string symbol);
    const std::string& symbol() const { return symbol_; }
    static qreal symbolSize(qreal size) { return size * 0.5; }
    static constexpr qreal kCornerRadius = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string symbol_;
    Color tint_;
    Color bg_;
    qreal size_;
};

}  // namespace vantry
