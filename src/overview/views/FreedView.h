#pragma once

#include "model/NavigationSelections.h"
#include "platform/MemoryCondition.h"
#include "ui/Color.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>

namespace vantry {

class FreeingState;
class KitText;

// The popover's screen after a free-up: the success orb (big from 3 GB), the
// gigabytes freed counting up (with "BIG FLUSH!" from 3 GB) for a memory
// run of at least 0.1 GB or else the outcome's title, "Everything's flowing
// again.", the free memory now and the pressure on two cards, the lifetime
// total from 1 GB, one line (the run's explanation, or after quitting apps
// an offer to relaunch what was quit) and "Done" (also the Return key).
// Done and Relaunch both lead back to the board. A row whose value is
// absent or blank is left out, never shown empty; the relaunch offer stands
// without its line.
class FreedView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        FreeKind kind = FreeKind::cache;
        MemoryPressureLevel pressure = MemoryPressureLevel::unknown;
        double lifetimeGB = 0;  // what the app has cleared since it was first used
    };
    struct Actions {
        std::function<void()> done;
        std::function<void()> relaunch;  // empty: Relaunch only returns
    };

    FreedView(const FreeingState& state, Inputs inputs, Actions actions, QWidget* parent = nullptr);

    bool showsFigure() const;
    bool isBig() const;
    // The line of the information or relaunch row.
    QString holdLine() const;
    // A row's value as shown: none when absent or blank, so its row goes.
    static std::optional<QString> present(const std::optional<QString>& value);
    static QString pressureWord(MemoryPressureLevel level);
    static Color pressureColor(MemoryPressureLevel level);
    // "That's 12 GB Vantry's cleared for you since you started."; empty below 1 GB.
    static QString lifetimeLine(double gb);

    QAbstractButton* doneButton() const { return done_; }
    QAbstractButton* relaunchButton() const { return relaunch_; }

private:
    const FreeingState& state_;
    Inputs inputs_;
    QAbstractButton* done_ = nullptr;
    QAbstractButton* relaunch_ = nullptr;
};

}  // namespace vantry
