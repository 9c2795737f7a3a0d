#pragma once

#include "ui/Color.h"
#include "ui/DetailSheetGauge.h"
#include "ui/MetricInstrument.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace vantry {

class KitText;
class MetricInstrumentView;

// One labelled reading of a sheet: the label (15) across the width, the
// value (15, tabular digits; "amber-text-2" when the reading is wrong) with
// its small gauge (72 wide, "amber" when wrong, else the hue) under it at the
// trailing side, an optional detail line (13, "ink-body") below, 10 above and
// below, and a rule along the bottom when asked. Read as one element.
class DetailSheetRow : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    enum class Emphasis { plain, wrong };

    DetailSheetRow(const QString& label, const std::optional<QString>& value, const std::optional<QString>& detail,
                   const std::optional<DetailSheetGauge>& gauge, const Color& hue, Emphasis emphasis, bool rule,
                   QWidget* parent = nullptr);

    KitText* valueText() const { return value_; }
    MetricInstrumentView* gauge() const { return gauge_; }
    bool hasRule() const { return rule_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

    static constexpr int kGaugeWidth = 72;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString spoken_;
    KitText* value_ = nullptr;
    MetricInstrumentView* gauge_ = nullptr;
    bool rule_;
};

// A titled chart: the label in the heading style with the value and the
// ceiling (11, monospaced) at the end of its line, the instrument 88 high
// with reference marks, the axis labels (11, monospaced, "ink-muted", the
// marked one "amber-text-2") spread from edge to edge when there are any,
// and the legend (11, "ink-muted"). 14 above. Read as one element: label,
// value, ceiling and legend.
class DetailSheetChart : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    DetailSheetChart(const QString& label, const MetricInstrument& instrument, const Color& hue,
                     const std::optional<QString>& value, const std::optional<QString>& ceiling,
                     const std::vector<QString>& axis, std::optional<int> marked, const std::optional<QString>& legend,
                     QWidget* parent = nullptr);

    MetricInstrumentView* instrument() const { return instrument_; }
    QList<KitText*> axisLabels() const { return axis_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Chart; }
    QString accessibleLabel() const override { return spoken_; }

    static constexpr double kInstrumentHeight = 88;

private:
    QString spoken_;
    MetricInstrumentView* instrument_;
    QList<KitText*> axis_;
};

}  // namespace vantry
