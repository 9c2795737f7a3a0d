#pragma once

#include "checkup/views/CheckupViewSupport.h"

#include <QWidget>

#include <vector>

namespace vantry {

class CheckupActions;
class CheckupGroupLabel;
class DetailSheetOpener;
class KitText;

// The most urgent finding when it is critical: its icon (36), the phrase
// (15, semibold) with a small "Urgent" pill, the detail under it (13,
// "ink-body", wrapping) and the verb's button ("amber-deep", row size) when
// it has a label, padded 14 by 16 on an "amber-panel" card of radius 18.
// Pressed, it opens the finding's sheet. Read as "<phrase>, urgent" with the
// detail as its hint, its button kept reachable.
class UrgentBanner : public CheckupFindingView {
    Q_OBJECT
public:
    UrgentBanner(const CheckResult& result, const CheckupActions& actions, const CheckupOpened& opened,
                 QWidget* parent = nullptr);
};

// One finding in the triage card: its icon (22), the detail (13, the label
// colour) and the verb's button ("brand-2", row size) when it has a label,
// padded 8 by 14, washing on hover. Pressed, it opens the finding's sheet.
// Read as the title, valued with the detail.
class TriageRow : public CheckupFindingView {
    Q_OBJECT
public:
    TriageRow(const CheckResult& result, const CheckupActions& actions, const CheckupOpened& opened,
              QWidget* parent = nullptr);
    const CheckResult& result() const { return result_; }

private:
    CheckResult result_;
};

// "Needs you": the findings most urgent first, a critical one lifted into
// the urgent banner, the others as rows on one card (radius 18, 4 above
// and below); 8 apart.
class CheckupTriage : public QWidget {
    Q_OBJECT
public:
    CheckupTriage(const CheckupReport& report, const CheckupActions& actions, const CheckupOpened& opened,
                  QWidget* parent = nullptr);
    CheckupGroupLabel* label() const { return label_; }
    UrgentBanner* banner() const { return banner_; }
    // The card of rows, none when every finding is in the banner.
    QWidget* rowsCard() const { return card_; }
    const std::vector<TriageRow*>& rows() const { return rows_; }

private:
    CheckupGroupLabel* label_;
    UrgentBanner* banner_ = nullptr;
    QWidget* card_ = nullptr;
    std::vector<TriageRow*> rows_;
};

// The sentence at the page's foot on the checks left out (footnote, the
// tertiary ink), read as that sentence; nothing at all when none was.
class CheckupFooter : public QWidget {
    Q_OBJECT
public:
    explicit CheckupFooter(const CheckupReport& report, QWidget* parent = nullptr);
    KitText* sentence() const { return sentence_; }
    // One line per check left out, under the sentence.
    const std::vector<KitText*>& omitted() const { return omitted_; }

private:
    KitText* sentence_ = nullptr;
    std::vector<KitText*> omitted_;
};

}  // namespace vantry
