#pragma once

#include "overview/views/WidgetPart.h"
#include "overview/views/WidgetTextLayout.h"

#include <optional>

namespace vantry {

class NumericRoll;

// A card's big figure: the value (40 semibold, tabular digits, full ink),
// its unit beside it in the quiet ink, and an optional whole pushed to the
// trailing edge (monospaced, quiet, one line), all on one baseline. With a
// number for the value its digits roll when the number changes (at once
// under Reduce Motion). Faded while the board is arranged.
class WidgetBigNumber : public WidgetPart {
    Q_OBJECT
public:
    WidgetBigNumber(const QString& value, const std::optional<QString>& unit, std::optional<double> numeric,
                    const std::optional<QString>& whole, QWidget* parent = nullptr);

    void setFigure(const QString& value, const std::optional<QString>& unit, std::optional<double> numeric,
                   const std::optional<QString>& whole);

    static constexpr double kSpacing = 6;
    static constexpr double kWholeGap = 8;

    const QString& value() const { return value_; }
    const std::optional<QString>& unit() const { return unit_; }
    const std::optional<QString>& whole() const { return whole_; }
    NumericRoll& roll() const { return *roll_; }
    // Where each text lies now (empty when absent).
    QRectF valueRect() const;
    QRectF unitRect() const;
    QRectF wholeRect() const;

    QSizeF sizeFor(qreal width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Placed {
        QRectF value, unit, whole;
        qreal wholeRoom = 0;
        qreal height = 0;
    };
    Placed placed(qreal width) const;

    QString value_;
    std::optional<QString> unit_;
    std::optional<QString> whole_;
    WidgetTextLayout unitText_;
    WidgetTextLayout wholeText_;
    NumericRoll* roll_;
};

}  // namespace vantry
