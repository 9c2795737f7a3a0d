#pragma once

#include "docket/DocketTask.h"
#include "quicktools/QuickActionSheetContent.h"

#include <QWidget>

#include <functional>
#include <string>

namespace vantry {

class DocketState;

// The sheet that explains one task: "What is waiting", its claim and cost,
// "What Vantry counted" with its evidence, the fix (its verb, held when it
// cannot be undone) with what pressing it does, what the task is about, and
// the task's mute label as the way out (it mutes the task's key).
QuickActionSheetContent docketTaskSheet(const DocketTask& task, std::function<void(const DocketTask&)> perform,
                                        DocketState& state);

// The sheet that lists every waiting task as a row: "What is waiting", the
// count as a headline (`waitingPhrase`, first letter in capitals) and
// whether one of them is urgent, "Each with its own fix" with one row per
// task in the digest's order (amber for urgent kinds; the whole row opens
// the task through `explain`; its context menu explains, skips or mutes),
// "About this list", and the link that brings back what was set aside.
class DocketReviewSheet : public QWidget {
    Q_OBJECT
public:
    DocketReviewSheet(Docket docket, DocketState& state, std::function<void(const DocketTask&)> explain,
                      std::function<std::string(int)> waitingPhrase, QWidget* parent = nullptr);

    // The rows' cards, in order.
    const std::vector<QWidget*>& rows() const { return rows_; }
    QString headline() const { return headline_; }
    QString detail() const { return detail_; }
    QWidget* bringBack() const { return bringBack_; }

private:
    void fill(const Docket& docket);

    DocketState& state_;
    std::function<void(const DocketTask&)> explain_;
    std::function<std::string(int)> waitingPhrase_;
    QWidget* content_ = nullptr;
    std::vector<QWidget*> rows_;
    QString headline_;
    QString detail_;
    QWidget* bringBack_ = nullptr;
};

}  // namespace vantry
