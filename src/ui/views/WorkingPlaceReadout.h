#pragma once

#include "ui/WorkingReadoutsModel.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

namespace vantry {

class ProgressPlate;
class WorkingPlaceCrumbs;
class WorkingPlaceFile;
class WorkingPlacePercent;

// Which folder a running job reads, which item inside it and how much is
// done, in white over an animated progress plate: the folder icon (16) and
// the crumbs (12: the outer part and "›" at 0.62, the folder itself medium
// at 0.96; a new folder crossfades in), under them the item (11, monospaced,
// 0.62, its middle cut when long; "Reading files" under Reduce Motion; a
// blank line without one), and the percent done (30, bold, tabular, 0.96;
// its digits roll) at the trailing end. Padded 12 by 8, at most 520 wide,
// corners of 12. Read as one element: "Currently scanning: <crumbs>,
// <percent> done".
class WorkingPlaceReadout : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    explicit WorkingPlaceReadout(const WorkingPlace& place, QWidget* parent = nullptr);

    void setPlace(const WorkingPlace& place);
    const WorkingPlace& place() const { return place_; }

    ProgressPlate* plate() const { return plate_; }
    QString crumbsLeading() const;
    QString crumbsTrailing() const;
    // The item line and the percent as drawn now.
    QString fileText() const;
    QString percentText() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;

    static constexpr int kMaxWidth = 520;
    static constexpr double kCornerRadius = 12;

protected:
    bool event(QEvent* event) override;

private:
    WorkingPlace place_;
    ProgressPlate* plate_;
    WorkingPlaceCrumbs* crumbs_;
    WorkingPlaceFile* file_;
    WorkingPlacePercent* percent_;
};

}  // namespace vantry
