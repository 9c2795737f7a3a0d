#pragma once

#include "ui/views/AccessibleControl.h"
#include "ui/views/KitToolButton.h"

#include <QWidget>

#include <functional>

namespace vantry {

class CleanSelectionStore;
class FloatingActionBar;
class HoldToConfirmButton;
class KitText;

// The commit bar over the bottom of a review, on the floating commit-bar
// plate: how many findings are ticked and where they go, and "Clean <size>"
// that runs `clean` only after a press held for 1.4 s (disabled while
// nothing is ticked). Follows the store's plan; changes nothing itself.
class CleanFooter : public QWidget {
    Q_OBJECT
public:
    CleanFooter(CleanSelectionStore& review, std::function<void()> clean, QWidget* parent = nullptr);

    void refresh();
    KitText* headline() const { return headline_; }
    KitText* detail() const { return detail_; }
    HoldToConfirmButton* commitButton() const { return commit_; }
    FloatingActionBar* bar() const { return bar_; }

private:
    CleanSelectionStore& review_;
    FloatingActionBar* bar_;
    KitText* headline_;
    KitText* detail_;
    HoldToConfirmButton* commit_;
};

// The review's "Select" menu ("checklist"): All, None, and back to the
// suggested selection. All and None act on every finding that can be ticked,
// hidden ones too; each choice applies in the 0.35 s ease (at once under
// Reduce Motion, read when chosen).
class CleanSelectMenu : public KitToolButton {
    Q_OBJECT
public:
    explicit CleanSelectMenu(CleanSelectionStore& review, QWidget* parent = nullptr);

    void selectAll();
    void selectNone();
    void recommended();

    QString accessibleLabel() const override { return tr("Select"); }

private:
    CleanSelectionStore& review_;
};

}  // namespace vantry
