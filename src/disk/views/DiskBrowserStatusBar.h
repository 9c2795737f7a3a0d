#pragma once

#include "disk/DiskBrowserStatus.h"

#include <QWidget>

#include <functional>

namespace vantry {

class KitText;
class PrimaryPillButton;

// The "Review" pill of the disk pages: shown only with at least one row
// chosen and a review to call; read as "Review what you chose".
class DiskReviewButton : public QWidget {
    Q_OBJECT
public:
    DiskReviewButton(int selected, std::function<void()> onReview, int size, QWidget* parent = nullptr);

    void setSelected(int selected);
    PrimaryPillButton* pill() const { return pill_; }

private:
    std::function<void()> onReview_;
    PrimaryPillButton* pill_ = nullptr;
};

// The thin bar under a disk file list: how many rows there are and how many
// the search shows, how many are selected and what they weigh, and the
// "Review" pill for the selection. It draws only what it is given.
class DiskBrowserStatusBar : public QWidget {
    Q_OBJECT
public:
    DiskBrowserStatusBar(DiskBrowserStatus status, std::function<void()> onReview, QWidget* parent = nullptr);

    void setStatus(const DiskBrowserStatus& status);
    const DiskBrowserStatus& status() const { return status_; }
    KitText* summary() const { return summary_; }
    DiskReviewButton* reviewButton() const { return review_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DiskBrowserStatus status_;
    KitText* summary_;
    DiskReviewButton* review_;
};

}  // namespace vantry
