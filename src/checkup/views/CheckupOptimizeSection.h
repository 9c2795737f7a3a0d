#pragma once

#include "checkup/CheckupTuneUp.h"
#include "checkup/views/CheckupViewSupport.h"

#include <QWidget>

#include <vector>

namespace vantry {

class CheckupGroupLabel;
class DetailSheetOpener;
class Spinner;
class StatusChip;

// One tune-up step with its job: the finding's icon (36), the step's label
// (15, semibold) over the job's last message or else the finding's detail
// (13, "ink-body", wrapping), then a spinner while the job runs or a chip of
// its state word; padded 14 by 16 on a card of radius 18. Pressed, it opens
// the finding's sheet. Read as the label, valued "<state word>, <tier
// word>", with the message or detail as its hint.
class OptimizeRow : public QWidget {
    Q_OBJECT
public:
    OptimizeRow(const TuneUpRow& row, const CheckupOpened& opened, QWidget* parent = nullptr);

    DetailSheetOpener* opener() const { return opener_; }
    StatusChip* chip() const { return chip_; }
    Spinner* spinner() const { return spinner_; }
    CheckupAccessibleGroup* content() const { return content_; }

private:
    DetailSheetOpener* opener_;
    CheckupAccessibleGroup* content_;
    StatusChip* chip_ = nullptr;
    Spinner* spinner_ = nullptr;
};

// The Tune-up group: "Tune-up" with its progress note, then a row per step
// whose job is listed, 8 apart; nothing at all without such a step.
class CheckupOptimizeSection : public QWidget {
    Q_OBJECT
public:
    CheckupOptimizeSection(const CheckupReport& report, const std::vector<MaintenanceTask>& tasks,
                           const CheckupOpened& opened, QWidget* parent = nullptr);

    CheckupGroupLabel* label() const { return label_; }
    const std::vector<OptimizeRow*>& rows() const { return rows_; }

private:
    CheckupGroupLabel* label_ = nullptr;
    std::vector<OptimizeRow*> rows_;
};

}  // namespace vantry
