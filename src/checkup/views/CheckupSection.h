#pragma once

#include "checkup/views/CheckupViewSupport.h"

#include <QWidget>

#include <vector>

namespace vantry {

class CheckupActions;
class CheckupGroupLabel;
class DetailSheetOpener;
class StatusChip;

// One result at a glance, on a card of radius 18 padded 14 by 16: its icon
// (36), the title (15, semibold) over the reading's detail (13, "ink-body",
// wrapping, never cut), the verb's button ("brand-2", row size) when the
// verb has a label, and a chip of the reading's value in the result's tier.
// Pressed anywhere but on the button, it opens the result's sheet. Read as
// the title, valued "<value>, <tier word>", with the detail as its hint.
class CheckupCard : public CheckupFindingView {
    Q_OBJECT
public:
    CheckupCard(const CheckResult& result, const CheckupActions& actions, const CheckupOpened& opened,
                QWidget* parent = nullptr);

    const CheckResult& result() const { return result_; }
    StatusChip* chip() const { return chip_; }

private:
    CheckResult result_;
    StatusChip* chip_;
};

// One category of the report: its title as a group label, then a card per
// result in the order given, 8 apart.
class CheckupSection : public QWidget {
    Q_OBJECT
public:
    CheckupSection(CheckCategory category, const std::vector<CheckResult>& results, const CheckupActions& actions,
                   const CheckupOpened& opened, QWidget* parent = nullptr);

    CheckCategory category() const { return category_; }
    CheckupGroupLabel* label() const { return label_; }
    const std::vector<CheckupCard*>& cards() const { return cards_; }

private:
    CheckCategory category_;
    CheckupGroupLabel* label_;
    std::vector<CheckupCard*> cards_;
};

}  // namespace vantry
