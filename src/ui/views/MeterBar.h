#pragma once

#include "ui/Color.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <optional>
#include <string>

namespace vantry {

class MotionScope;

// A share of a whole: a capsule fill, shaded from the colour softened to the
// colour, over an empty capsule track, `height` high across the width it is
// given. A new share slides the fill there with the standard ease (at once
// under Reduce Motion). Read as its label and "N percent"; without a label it
// is decoration, hidden from assistive technology.
class MeterBar : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    MeterBar(double fraction, const Color& color, const Color& track, double height,
             std::optional<std::string> axLabel = std::nullopt, QWidget* parent = nullptr);

    void setFraction(double fraction);
    double fraction() const { return fraction_; }
    // The share the fill shows now (moving towards the fraction).
    double drawnShare() const;

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::ProgressBar; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double fraction_;
    Color color_;
    Color track_;
    double height_;
    std::optional<std::string> axLabel_;
    MotionScope* fill_;
};

// "N percent" in the current language.
QString spokenPercentText(std::int64_t percent);

}  // namespace vantry
