#pragma once

#include "ui/views/RollingDigits.h"

#include <optional>

namespace vantry {

// A figure whose digits roll when the number it stands for changes: with a
// number given and Reduce Motion off, a change of that number rolls the new
// text in over the 0.1 s linear tick (upward when the number grows,
// downward when it falls). Without a number, or under Reduce Motion, or
// when only the text changes, the new text replaces the old at once. The
// owner paints it through `RollingDigits::paint` and repaints on `changed`.
class NumericRoll : public RollingDigits {
    Q_OBJECT
public:
    explicit NumericRoll(QObject* parent = nullptr);

    void setFigure(const QString& text, std::optional<double> value, bool reduceMotion);

    std::optional<double> value() const { return value_; }

private:
    std::optional<double> value_;
};

}  // namespace vantry
