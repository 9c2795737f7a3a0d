#pragma once

#include "quicktools/QuickActionSheetContent.h"

#include <QWidget>

namespace vantry {

// The sheet of one quick action, top to bottom: the eyebrow (`title`), 10
// below it the headline and its detail, the items under their label (each
// with its icon and detail, and its own action when it has one), "Quick
// fix" holding the action and the outcome line (or the outcome alone when
// there is no action), the note of `about` under its label ("About " and the
// title in lower case by default), and the link. An action that cannot be
// undone is a hold-to-confirm pill: no click or key can run it.
class QuickActionSheet : public QWidget {
    Q_OBJECT
public:
    explicit QuickActionSheet(QuickActionSheetContent content, QWidget* parent = nullptr);

    const QuickActionSheetContent& content() const { return content_; }
    // The fix's control (a pill, or the hold-to-confirm pill); none without an action.
    QWidget* actionControl() const { return action_; }

    static QString aboutLabel(const QuickActionSheetContent& content);

private:
    QuickActionSheetContent content_;
    QWidget* action_ = nullptr;
};

}  // namespace vantry
