#pragma once

#include "ui/Color.h"
#include "ui/services/KitTimers.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/PillButton.h"
#include "ui/views/VantryButton.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace vantry {

class DefaultActionShortcut;
class MotionScope;
class Shimmer;
class Spinner;

enum class ActionPhase { idle, working, succeeded, failed };
enum class ActionOutcome { succeeded, failed };

// A pill that runs an asynchronous action and reports in place how it went:
// pressed, it works (the caption shimmers, or a small spinner stands over it
// under Reduce Motion) for as long as the action runs but at least 0.45 s,
// then shows the outcome caption in success or failure colours for 2.5 s and
// returns to rest. It keeps one width in every phase (the widest caption,
// the never-drawn working label included) and takes no press while not at
// rest. Filled: white captions on an accent, "green-solid" or "red-deep"
// capsule; outlined: an outline of the phase colour at 0.5 with captions in
// the accent, "green-chip-ink" or "red-text". With `isDefault` Return
// presses it while at rest.
//
// The action runs to its end even when the button goes away meanwhile; its
// outcome then reaches nothing (the button's timers and the continuation
// are tied to the button's life).
class ActionButton : public VantryButton, public AccessibleControl {
    Q_OBJECT
public:
    using Action = std::function<QCoro::Task<ActionOutcome>()>;

    struct Captions {
        QString label;                        // at rest and while working
        std::optional<QString> workingLabel;  // spoken at rest and while working; reserves its width
        QString succeededLabel;
        QString failedLabel;
    };

    ActionButton(Captions captions, PillButton::Weight weight, const Color& accent, bool isDefault, Action action,
                 QWidget* parent = nullptr);

    ActionPhase phase() const { return phase_; }
    const Captions& captions() const { return captions_; }
    // Each caption's opacity now: label, succeeded, failed.
    double labelOpacity() const;
    double succeededOpacity() const;
    double failedOpacity() const;
    bool isShimmering() const;
    bool showsSpinner() const;
    bool returnPresses() const;

    // The surface and caption colours of a phase.
    struct Look {
        Color surface;
        Color caption;
    };
    Look look(ActionPhase phase) const;

    // Starts the action; nothing unless at rest.
    void press();

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& action) override;

    static constexpr std::chrono::milliseconds kShortestWorking{450};
    static constexpr std::chrono::milliseconds kOutcomeShown{2500};
    static constexpr int kPaddingX = 16;
    static constexpr int kPaddingY = 8;

private:
    void setPhase(ActionPhase phase);
    void actionFinished(ActionOutcome outcome);
    void settle();

    Captions captions_;
    PillButton::Weight weight_;
    Color accent_;
    bool isDefault_;
    Action action_;
    ActionPhase phase_ = ActionPhase::idle;
    std::optional<ActionOutcome> outcome_;
    bool shortestPassed_ = false;
    QWidget* face_;
    QWidget* captionsView_;
    Shimmer* shimmer_;
    Spinner* spinner_;
    MotionScope* labelOpacity_;
    MotionScope* succeededOpacity_;
    MotionScope* failedOpacity_;
    DefaultActionShortcut* returnKey_;
    friend class ActionButtonFace;
    friend class ActionButtonCaptions;
};

}  // namespace vantry
