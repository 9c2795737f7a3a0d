#pragma once

#include "quicktools/QuickActionSheetContent.h"

#include <QWidget>

namespace vantry {

// The sheet of one quick action, top to bottom: the eyebrow (`title`), 10
// below it the headline and its detail, the items under their label (each
// with its icon and detail, and its own action when it has one), "Quick
// fix" holding the action's button over the outcome line (or the outcome
// alone as text when there is no action), the note of `about` under its
// label ("About " and the title in lower case by default), and the link.
// The fix is a plain press; only one the caller marks `actionHolds` (it
// cannot be undone) is a hold-to-confirm pill that no click or key runs.
class QuickActionSheet : public QWidget {
    Q_OBJECT
public:
    explicit QuickActionSheet(QuickActionSheetContent content, QWidget* parent = nullptr);

    const QuickActionSheetContent& content() const { return content_; }
    // The fix's control (the bordered button, or the hold pill); none without an action.
    QWidget* actionControl() const { return action_; }

    static QString aboutLabel(const QuickActionSheetContent& content);

private:
    QuickActionSheetContent content_;
    QWidget* action_ = nullptr;
};

}  // namespace vantry
