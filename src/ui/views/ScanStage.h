#pragma once

#include "ui/WorkingReadoutsModel.h"
#include "ui/views/MotionHandover.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace vantry {

class MotionScope;
class ScanLaunchActions;
class ScanLaunchHeading;
class WorkingReadouts;

// The stage a page shows before and while it reads the computer. Launch:
// the heading block, the artwork at the launch edge and the launch actions
// (preface, primary button, reassurance). Working: the artwork at the
// working edge and the readouts of the running job. The page decides the
// phase and fills the parts; the stage lays them out in one centred column,
// 20 apart between two stretches of at least 24, padded 24 at the sides,
// and hands over between the phases: what leaves fades with `leaving`, the
// heading drops and the actions and readouts rise `travel` pixels into place
// after `gap` with `arriving`, and the artwork's edge springs (0.42 s, 0.86)
// to the new phase's; under Reduce Motion only fades, and the edge jumps.
class ScanStage : public QWidget {
    Q_OBJECT
public:
    enum class Phase { launch, working };

    // The artwork: made once at the phase's edge, then told each new edge.
    struct Subject {
        std::function<QWidget*(double edge)> make;
        std::function<void(QWidget* artwork, double edge)> setEdge;
    };

    struct Texts {
        QString heading;
        QString subheading;
        QString actionLabel;
        QString reassurance;
    };

    ScanStage(Phase phase, Subject subject, double launchEdge, double workingEdge, Texts texts,
              std::function<void()> action, QWidget* preface, WorkingReadoutsModel working,
              MotionHandover handover = MotionHandover::standard(), QWidget* parent = nullptr);

    Phase phase() const { return phase_; }
    void setPhase(Phase phase);
    void setTexts(const Texts& texts);
    void setWorking(WorkingReadoutsModel working);
    // A new preface (or none) above the launch button; the old one is deleted.
    void setPreface(QWidget* preface);

    QWidget* artwork() const { return artwork_; }
    // The edge the artwork is drawn at now (moving between the two edges during a hand-over).
    double artworkEdge() const;
    ScanLaunchHeading* heading() const { return heading_; }
    ScanLaunchActions* actions() const { return actions_; }
    WorkingReadouts* readouts() const { return readouts_; }

    static constexpr int kSpacing = 20;
    static constexpr int kMinimumGap = 24;
    static constexpr int kSidePadding = 24;

private:
    void applyEdge(double edge);

    Phase phase_;
    Subject subject_;
    double launchEdge_;
    double workingEdge_;
    MotionHandover handover_;
    QWidget* artwork_;
    MotionScope* edge_;
    ScanLaunchHeading* heading_;
    ScanLaunchActions* actions_;
    WorkingReadouts* readouts_;
};

}  // namespace vantry
