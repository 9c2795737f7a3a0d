#pragma once

#include "model/VantryWindow.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QMenu;

namespace vantry {

class HealthScoreButton;
class KitText;
class VitalsState;

// The popover's top row, 28 tall: this computer's name ("This Computer"
// when it has none), the health score (its breakdown on a press; only with
// vitals, once sampled), the button that opens the main window (Ctrl+0) and the
// "More options" menu: the four one-shot quick tools, Autopilot…,
// Build-aware cleaning…, Settings… (Ctrl+,) and Quit Vantry (Ctrl+Q).
class PopoverTopBar : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(VantryWindow)> openWindow;
        std::function<void()> quit;
    };

    PopoverTopBar(const QString& computerName, Actions actions, const VitalsState* vitals = nullptr,
                  QWidget* parent = nullptr);

    static QString title(const QString& computerName);
    QString titleText() const;
    HealthScoreButton* healthButton() const { return health_; }
    QAbstractButton* openButton() const { return open_; }
    QAbstractButton* moreButton() const { return more_; }
    QMenu* moreMenu() const { return menu_; }

    static constexpr int kHeight = 28;

private:
    KitText* title_;
    HealthScoreButton* health_ = nullptr;
    QAbstractButton* open_;
    QAbstractButton* more_;
    QMenu* menu_;
};

}  // namespace vantry
