#pragma once

#include "base/SchedulerTimers.h"
#include "model/QuickToolID.h"
#include "model/services/AppServices.h"
#include "quicktools/QuickToolOptions.h"
#include "quicktools/QuickToolWords.h"
#include "ui/views/AccessibleControl.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace vantry {

class KitText;
class MotionScope;
class PopoverRail;
class VantryModel;

// One tool of the rail: a 36-point disc with the tool's symbol, violet while
// the switch is on (or a one-shot just landed, with a checkmark), amber with
// a warning mark while its failure shows, faint otherwise and 40 % when it
// cannot act. Awake, and Eject while a drive is there, offer their options
// from a small chevron at its foot while the pointer is over it.
class PopoverToolDisc : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    PopoverToolDisc(QuickToolID tool, PopoverRail& rail, QWidget* parent = nullptr);

    QuickToolID tool() const { return tool_; }
    bool hovering() const { return hovering_; }
    bool isOn() const;
    bool landed() const;
    bool failed() const;
    bool available() const;
    bool offersOptions() const;
    // The symbol drawn now.
    std::string symbol() const;
    // Where the options chevron sits.
    QRect chevronRect() const;
    // How far the face has turned to its hover look and to violet (on or
    // landed), 0 to 1: the hover over the 0.12 s ease, the switch with the
    // popover's spring, each at once under Reduce Motion.
    double hoverAmount() const;
    double activeAmount() const;
    MotionScope& hoverMotion() const { return *hover_; }
    MotionScope& activeMotion() const { return *active_; }
    // Follows the rail's state: starts the switch's motion when it changed.
    void follow();

    static constexpr int kSide = 36;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override;
    QStringList accessibleActionNames() const override { return {QStringLiteral("Press")}; }
    void doAccessibleAction(const QString&) override;
    std::vector<AccessiblePart> accessibleParts() const override;
    void pressAccessiblePart(int index) override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QuickToolID tool_;
    PopoverRail& rail_;
    bool hovering_ = false;
    MotionScope* hover_;
    MotionScope* active_;
};

// The popover's row of quick-tool discs (the tools the popover group holds,
// in the user's order) and one caption under them: what just happened for
// 1.5 s after a tool reports (counted from the latest report), else what
// the disc under the pointer does, else what is switched on. A press runs
// the tool through the quick tool acts and shows their outcome; a tool that
// cannot act shows why instead. A tool this computer lacks has no disc.
class PopoverRail : public QWidget {
    Q_OBJECT
public:
    PopoverRail(VantryModel& model, std::optional<AppServices> services, QWidget* parent = nullptr);
    ~PopoverRail() override;

    const std::vector<QuickToolID>& tools() const { return tools_; }
    PopoverToolDisc* disc(QuickToolID tool) const;
    const std::optional<QuickToolOutcome>& outcome() const { return outcome_; }
    std::optional<QuickToolID> landed() const { return landed_; }
    std::optional<QuickToolID> pointingAt() const { return pointingAt_; }
    std::optional<QuickToolID> openPanel() const { return openPanel_; }
    QWidget* panel() const { return panel_; }

    bool isOn(QuickToolID tool) const;
    bool available(QuickToolID tool) const;
    std::optional<std::string> detail(QuickToolID tool) const;

    void press(QuickToolID tool);
    void point(QuickToolID tool, bool inside);
    void toggleOptions(QuickToolID tool);
    void showOutcome(QuickToolOutcome outcome);
    std::string caption() const;

    static constexpr double kOutcomeSeconds = 1.5;

private:
    void placeDiscs();
    void refresh();
    std::optional<QuickToolOptions> optionsFor(QuickToolID tool) const;
    void chooseOption(QuickToolID tool, const QuickToolOptionRow& row);
    void closePanel();

    VantryModel& model_;
    std::optional<AppServices> services_;
    std::vector<QuickToolID> tools_;
    std::vector<PopoverToolDisc*> discs_;
    QHBoxLayout* row_;
    KitText* caption_;
    std::optional<QuickToolID> pointingAt_;
    std::optional<QuickToolOutcome> outcome_;
    std::optional<QuickToolID> landed_;
    std::optional<QuickToolID> openPanel_;
    QPointer<QWidget> panel_;
    std::optional<SchedulerTimers::Handle> clearing_;
};

}  // namespace vantry
