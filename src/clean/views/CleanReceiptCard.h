#pragma once

#include "clean/CleanComparison.h"
#include "clean/CleanFinding.h"
#include "clean/CleanReceipt.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;

namespace vantry {

class KitText;

// What a finished clean did: a check (or a stop sign, or a warning when it
// removed nothing), the headline of what it freed, what that compares to,
// then the sentences that qualify it (what went to the Trash, what a stop
// left, what failed and why, a disk slow to show the space) and what is
// still on the computer, and the ways on: "See What's Left" (when given)
// and "Look Again". At most 880 wide. Holds nothing; calls only its actions.
class CleanReceiptCard : public QWidget {
    Q_OBJECT
public:
    CleanReceiptCard(CleanReceipt receipt, std::vector<CleanComparison> comparisons,
                     std::function<void()> backToReview, std::function<void()> lookAgain,
                     std::vector<CleanFinding> remaining, QWidget* parent = nullptr);

    KitText* headline() const { return headline_; }
    // The qualifier and leftover texts shown, in order.
    QStringList qualifierTexts() const;
    QStringList leftoverTexts() const;
    QWidget* qualifierBox() const { return qualifiers_; }
    QWidget* leftoverBox() const { return leftovers_; }
    QAbstractButton* seeWhatsLeft() const { return back_; }
    QAbstractButton* lookAgainButton() const { return again_; }

    static constexpr int kMaximumWidth = 880;

private:
    KitText* headline_;
    QWidget* qualifiers_ = nullptr;
    QWidget* leftovers_ = nullptr;
    QAbstractButton* back_ = nullptr;
    QAbstractButton* again_ = nullptr;
};

}  // namespace vantry
