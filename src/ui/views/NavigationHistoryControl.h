#pragma once

#include "ui/NavigationHistory.h"

#include <QString>
#include <QWidget>

class QAbstractButton;

namespace vantry {

// The back and forward control of the toolbar: two chevron buttons joined
// into one segmented capsule. A button whose title is absent stays in place,
// dimmed, and does nothing; each button's tooltip and accessible name is its
// whole label ("Back to Disk"), so a screen reader says where it leads. No
// keyboard shortcuts of its own. Labels and states come from the history
// value alone.
class NavigationHistoryControl : public QWidget {
    Q_OBJECT
public:
    explicit NavigationHistoryControl(NavigationHistory history, QWidget* parent = nullptr);

    void setHistory(NavigationHistory history);
    const NavigationHistory& history() const { return history_; }

    QAbstractButton* backButton() const { return back_; }
    QAbstractButton* forwardButton() const { return forward_; }

    // "Back to <title>" in the current language, or "Back" without a title.
    static QString backLabel(const NavigationHistory& history);
    static QString forwardLabel(const NavigationHistory& history);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    NavigationHistory history_;
    QAbstractButton* back_;
    QAbstractButton* forward_;
};

}  // namespace vantry
