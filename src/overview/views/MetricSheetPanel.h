#pragma once

#include "ui/views/DetailSheet.h"

namespace vantry {

// A metric or profile sheet as a card of its own: the detail sheet's glass
// panel, 420 wide and as tall as its content (at most `kMaxHeight`, the
// rest scrolls), read as a dialog named by the sheet's eyebrow. The close
// button calls `close`.
class MetricSheetPanel : public DetailSheetPanel {
    Q_OBJECT
public:
    MetricSheetPanel(QString name, std::function<void()> close, QWidget* content, QWidget* parent = nullptr);

    QAccessible::Role accessibleRole() const override { return QAccessible::Dialog; }
    QString accessibleLabel() const override { return name_; }

    QSize sizeHint() const override;

    static constexpr int kMaxHeight = 820;

private:
    QString name_;
};

}  // namespace vantry
